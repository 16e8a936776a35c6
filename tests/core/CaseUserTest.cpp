#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "core/files/CaseUser.hpp"
#include "platform/Exception.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/io/Stream.hpp"

namespace kx {
namespace {

TSHA1Digest digestOf(const std::string& pw) {
    TSHA1Digest d{};
    SHA1OfText(pw, d);
    return d;
}

TUserNameAndPW sample() {
    TUserNameAndPW u;
    u.UserNameList = {"alice", "Bj\xC3\xB6rn"};
    u.PWDigest = digestOf("secret1");
    u.LimitDate = 45000.5;
    u.UseLimitDate = true;
    return u;
}

TEST(CaseUser, BlockRoundTripsInEveryVersion) {
    struct Case {
        uint8_t version;
        int64_t size;  // bytes of the block
        bool hasDate;
    };
    // names: "alice" and "Björn" (5 bytes in both forms: o-umlaut is one
    // Windows-1252 byte, two UTF-8 bytes -> 6)
    const Case cases[] = {
        {0, 0, false},
        {1, 4 + (2 + 5) + (2 + 5) + 4 + 20, false},
        {2, 4 + (2 + 5) + (2 + 5) + 4 + 20 + 9, true},
        {3, 4 + (4 + 5) + (4 + 6) + 4 + 20 + 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.version));
        const TUserNameAndPW u = sample();
        TMemoryStream ms;
        u.WriteInfo(ms, c.version);
        EXPECT_EQ(ms.Size(), c.size);
        ms.SetPosition(0);
        TUserNameAndPW r;
        const double today = r.LimitDate;
        r.ReadInfo(ms, c.version);
        EXPECT_EQ(ms.Position(), ms.Size());
        if (c.version == 0) {
            EXPECT_TRUE(r.UserNameList.empty());
            continue;
        }
        EXPECT_EQ(r.UserNameList, u.UserNameList);
        EXPECT_TRUE(DigestsEqual(r.PWDigest, u.PWDigest));
        EXPECT_EQ(r.LimitDate, c.hasDate ? 45000.5 : today);
        EXPECT_EQ(r.UseLimitDate, c.hasDate);

        ms.SetPosition(0);
        TUserNameAndPW::ClassReadInfo(ms, c.version);
        EXPECT_EQ(ms.Position(), ms.Size());
    }
}

TEST(CaseUser, DamagedBlocksRaiseAndLeaveTheRecord) {
    const TUserNameAndPW u = sample();
    TMemoryStream good;
    u.WriteInfo(good, 3);
    const std::vector<uint8_t>& bytes = good.Bytes();
    // Every truncation raises.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        TMemoryStream cut(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)));
        TUserNameAndPW r;
        r.UserNameList = {"keep"};
        EXPECT_THROW(r.ReadInfo(cut, 3), EReadError) << n;
        EXPECT_EQ(r.UserNameList, std::vector<std::string>{"keep"});
        EXPECT_TRUE(r.HasEmptyPassword());
    }
    // A lying name count.
    std::vector<uint8_t> lying = bytes;
    lying[0] = 0xFF;
    lying[1] = 0xFF;
    lying[2] = 0xFF;
    lying[3] = 0x7F;
    TMemoryStream ls(lying);
    TUserNameAndPW r;
    EXPECT_THROW(r.ReadInfo(ls, 3), EReadError);
    // A digest length other than 20.
    TMemoryStream d;
    TUserNameAndPW none;
    none.WriteInfo(d, 1);  // count 0, length 20, digest
    d.Bytes()[4] = 0;      // length 0
    d.SetPosition(0);
    EXPECT_THROW(r.ReadInfo(d, 1), EReadError);
}

TEST(CaseUser, RecordOperations) {
    TUserNameAndPW u = sample();
    EXPECT_EQ(u.GetUserName(0), "alice");
    EXPECT_EQ(u.GetUserName(-1), "");
    EXPECT_EQ(u.GetUserName(2), "");
    EXPECT_TRUE(u.FoundUserName("alice"));
    EXPECT_FALSE(u.FoundUserName("Alice"));
    EXPECT_FALSE(u.HasEmptyPassword());
    TUserNameAndPW fresh;
    EXPECT_TRUE(fresh.HasEmptyPassword());
    EXPECT_FALSE(fresh.UseLimitDate);
    EXPECT_GT(fresh.LimitDate, 45000.0);  // a date after 2023
    EXPECT_EQ(fresh.LimitDate, std::trunc(fresh.LimitDate));
}

struct Shown {
    std::vector<std::string> texts;
    std::function<void(const std::string&)> sink() {
        return [this](const std::string& t) { texts.push_back(t); };
    }
};

TEST(CaseUserDialog, ValidationOnOK) {
    struct Case {
        bool admin;
        const char* name;
        const char* pw1;
        const char* pw2;  // null: untouched
        bool ok;
        const char* messagePrefix;
    };
    const std::string p64(64, 'x'), p65(65, 'x');
    const Case cases[] = {
        {false, "alice", "abc", nullptr, false, "The password has to be 4-64"},
        {false, "alice", p64.c_str(), nullptr, true, ""},
        {false, "alice", p65.c_str(), nullptr, false, "The password has to be"},
        {false, "alice", "", nullptr, true, ""},  // empty password: allowed
        {false, "abc", "secret", nullptr, false, "The user name has to be"},
        {false, "", "", nullptr, true, ""},
        {false, "", "secret", nullptr, false, "The user name has to be"},
        {true, "alice", "secret", "secreT", false,
         "The password does not match"},
        {true, "alice", "secret", "secret", true, ""},
        // Four characters of which one is outside the BMP: five UTF-16 units.
        {false, "ab\xF0\x9F\x98\x80", "secret", nullptr, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.pw1);
        Shown shown;
        TfrmUserNameAndPW dlg(c.admin);
        dlg.ShowMessage = shown.sink();
        dlg.SetUserNameText(c.name);
        dlg.TypePassword1(c.pw1);
        if (c.pw2) dlg.TypePassword2(c.pw2);
        EXPECT_EQ(dlg.btnOKClick(), c.ok);
        EXPECT_EQ(dlg.FormCloseQuery(), c.ok);
        EXPECT_TRUE(dlg.FormCloseQuery());  // refused once only
        if (c.ok) {
            EXPECT_TRUE(shown.texts.empty());
        } else {
            ASSERT_EQ(shown.texts.size(), 1u);
            EXPECT_EQ(shown.texts[0].rfind(c.messagePrefix, 0), 0u) << shown.texts[0];
        }
    }
    // The length message joins its two pieces around the limits.
    Shown shown;
    TfrmUserNameAndPW dlg(false);
    dlg.ShowMessage = shown.sink();
    dlg.SetUserNameText("ab");
    dlg.btnOKClick();
    EXPECT_EQ(shown.texts.at(0),
              "The user name has to be 4-32 characters long.");
}

TEST(CaseUserDialog, DigestsAndNameListEditing) {
    const TSHA1Digest stored = digestOf("secret1");
    {
        // Untouched password edits keep the digest given.
        TfrmUserNameAndPW dlg(true);
        dlg.SetUNameAndPW({"alice", "bobby"}, "bobby", stored, 45000.0, true);
        EXPECT_EQ(dlg.ComboItemIndex(), 1);
        EXPECT_EQ(dlg.UserNameText(), "bobby");
        EXPECT_FALSE(dlg.Password1Modified());
        std::vector<std::string> names;
        std::string name;
        TSHA1Digest d{};
        double date = 0;
        bool useDate = false;
        dlg.GetUNameAndPW(names, name, d, date, useDate);
        EXPECT_TRUE(DigestsEqual(d, stored));
        EXPECT_EQ(name, "bobby");
        EXPECT_EQ(date, 45000.0);
        EXPECT_TRUE(useDate);

        // A new password gives its digest; entering an edit drops the
        // placeholder.
        dlg.TypePassword1("newpass");
        dlg.TypePassword2("newpass");
        dlg.GetUNameAndPW(names, name, d, date, useDate);
        EXPECT_TRUE(DigestsEqual(d, digestOf("newpass")));

        // Remove: the zero digest, not the digest of the empty text.
        dlg.btnRemovePWClick();
        dlg.GetUNameAndPW(names, name, d, date, useDate);
        EXPECT_TRUE(DigestIsZero(d));
    }
    {
        TfrmUserNameAndPW dlg(true);
        dlg.SetUNameAndPW({"alice"}, "nobody", TSHA1Digest{}, 0, false);
        EXPECT_EQ(dlg.ComboItemIndex(), -1);
        EXPECT_TRUE(dlg.Password1Modified());
        EXPECT_FALSE(dlg.AddEnabled());
        dlg.SetUserNameText("carol");
        EXPECT_TRUE(dlg.AddEnabled());
        dlg.btnAddUNClick();
        dlg.btnAddUNClick();  // already listed: nothing changes
        EXPECT_EQ(dlg.ComboItems(), (std::vector<std::string>{"alice", "carol"}));
        EXPECT_EQ(dlg.ComboItemIndex(), 1);
        dlg.SetUserNameText("alice");
        dlg.btnDeleteUNClick();
        EXPECT_EQ(dlg.ComboItems(), (std::vector<std::string>{"carol"}));
        EXPECT_EQ(dlg.UserNameText(), "carol");
        dlg.btnClearAllClick();
        std::vector<std::string> names{"x"};
        std::string name;
        TSHA1Digest d = stored;
        double date;
        bool useDate;
        dlg.GetUNameAndPW(names, name, d, date, useDate);
        EXPECT_TRUE(names.empty());
        EXPECT_TRUE(DigestIsZero(d));
        EXPECT_EQ(dlg.Caption(), "Set User Identification");
        EXPECT_EQ(dlg.PasswordSizeText(), "(4-64 characters)");
    }
    TfrmUserNameAndPW ident(false);
    EXPECT_EQ(ident.Caption(), "Enter Identification");
    EXPECT_FALSE(ident.ConfirmationShown());
    EXPECT_EQ(ident.UserNameSizeText(), "(4-32 characters)");
}

// A scripted user at the identification prompt: each answer is a name and
// a password, or cancel.
class ScriptedUser {
  public:
    struct Answer {
        bool ok;
        std::string name, password;
    };
    explicit ScriptedUser(std::deque<Answer> answers) : answers_(std::move(answers)) {
        SetCaseIdentificationPrompt([this](TfrmUserNameAndPW& dlg) {
            ++asked;
            if (answers_.empty()) return false;
            Answer a = answers_.front();
            answers_.pop_front();
            dlg.SetUserNameText(a.name);
            dlg.TypePassword1(a.password);
            return a.ok;
        });
    }
    ~ScriptedUser() { SetCaseIdentificationPrompt(nullptr); }
    int asked = 0;

  private:
    std::deque<Answer> answers_;
};

TEST(CaseIdentification, OpeningCheck) {
    TandrilUIHidden = true;
    TandrilMessageList.Clear();
    TUserNameAndPW open;
    open.UserNameList = {"alice"};
    {
        ScriptedUser user({});
        EXPECT_TRUE(CheckCaseIdentification(open));  // no password: nobody asked
        EXPECT_EQ(user.asked, 0);
    }

    TUserNameAndPW locked = sample();
    {
        ScriptedUser user({{true, "Alice", "secret1"},  // wrong case of the name
                           {true, "alice", "wrong!!"},  // wrong password
                           {true, "alice", "abc"},      // too short: asked again
                           {true, "alice", "secret1"}});
        EXPECT_TRUE(CheckCaseIdentification(locked));
        EXPECT_EQ(user.asked, 4);
        EXPECT_EQ(locked.GetCurrentUserName(), "alice");
    }
    {
        ScriptedUser user({{true, "alice", "wrong!!"}, {false, "", ""}});
        TUserNameAndPW l2 = sample();
        EXPECT_FALSE(CheckCaseIdentification(l2));
        EXPECT_EQ(l2.GetCurrentUserName(), "");
    }
    // Without a prompt nobody can answer: the case is not opened.
    TUserNameAndPW l3 = sample();
    EXPECT_FALSE(CheckCaseIdentification(l3));
    std::string name = "x";
    TSHA1Digest d = digestOf("x");
    EXPECT_FALSE(AskCaseIdentification(nullptr, name, d));
    EXPECT_EQ(name, "");
    EXPECT_TRUE(DigestIsZero(d));
}

}  // namespace
}  // namespace kx
