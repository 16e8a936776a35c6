#include "core/files/CaseUser.hpp"

#include <algorithm>
#include <ctime>
#include <mutex>

#include "core/captions/Captions.hpp"
#include "platform/Exception.hpp"
#include "core/captions/MessageBoxes.hpp"
#include "core/io/Stream.hpp"
#include "core/io/StreamEncoding.hpp"
#include "core/text/Utf16Units.hpp"

namespace kx {

namespace {

constexpr const char* kDialogUnit = "UserNameAndPWDlg";

// Today's local date as days since 1899-12-30.
double today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Days from 1970-01-01 of the local calendar date (civil-from-days
    // inverse), then shifted to the 1899-12-30 origin.
    int y = local.tm_year + 1900;
    const int m = local.tm_mon + 1;
    const int d = local.tm_mday;
    y -= m <= 2 ? 1 : 0;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days1970 = static_cast<long>(era) * 146097 + doe - 719468;
    return static_cast<double>(days1970 + 25569);
}

int32_t utf16Length(const std::string& text) {
    std::vector<uint16_t> units;
    appendUtf16Units(text, units);
    return static_cast<int32_t>(units.size());
}

void wipe(std::string& s) {
    std::fill(s.begin(), s.end(), '\0');
    s.clear();
}

struct Block {
    std::vector<std::string> names;
    TSHA1Digest digest{};
    double limitDate = 0;
    bool useLimitDate = false;
};

// Reads the identification block; raises EReadError on a short or damaged
// block.
Block readBlock(TStream& S, uint8_t version, double limitDate, bool useLimitDate) {
    Block b;
    b.limitDate = limitDate;
    b.useLimitDate = useLimitDate;
    if (version == 0) return b;
    const bool utf8 = version > 2;
    const int32_t count = StreamReadInt32(S);
    if (count > 0) {
        // Every name takes at least its length field.
        S.RequireRemaining(static_cast<int64_t>(count) * (utf8 ? 4 : 2), "user name list");
        b.names.reserve(static_cast<std::size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            b.names.push_back(StreamReadString(S, utf8));
    }
    const int32_t digestLength = StreamReadInt32(S);
    // Writers always store 20 bytes. Another length cannot be held in the
    // digest, and guessing (truncating or zero-filling) could drop a
    // password, so the block is refused.
    if (digestLength != static_cast<int32_t>(b.digest.size())) {
        throw EReadError("Case identification: password digest of " + std::to_string(digestLength) +
                         " bytes instead of 20");
    }
    S.ReadBuffer(b.digest.data(), b.digest.size());
    if (version >= 2) {
        b.limitDate = StreamReadDouble(S);
        b.useLimitDate = StreamReadByte(S) != 0;
    }
    return b;
}

struct PromptState {
    std::mutex mutex;
    CaseIdentificationPrompt prompt;
};

PromptState& promptState() {
    static PromptState s;
    return s;
}

}  // namespace

// ---- TUserNameAndPW -------------------------------------------------------------

TUserNameAndPW::TUserNameAndPW() : LimitDate(today()) {}

std::string TUserNameAndPW::GetUserName(int32_t Index) const {
    if (Index < 0 || Index >= static_cast<int32_t>(UserNameList.size())) return {};
    return UserNameList[static_cast<std::size_t>(Index)];
}

bool TUserNameAndPW::HasEmptyPassword() const {
    return DigestIsZero(PWDigest);
}

void TUserNameAndPW::ReadInfo(TStream& S, uint8_t unpVersionNum) {
    if (unpVersionNum == 0) return;
    Block b = readBlock(S, unpVersionNum, LimitDate, UseLimitDate);
    UserNameList = std::move(b.names);
    PWDigest = b.digest;
    LimitDate = b.limitDate;
    UseLimitDate = b.useLimitDate;
}

void TUserNameAndPW::WriteInfo(TStream& S, uint8_t unpVersionNum) const {
    if (unpVersionNum == 0) return;
    const bool utf8 = unpVersionNum > 2;
    StreamWriteInt32(static_cast<int32_t>(UserNameList.size()), S);
    for (const std::string& n : UserNameList)
        StreamWriteString(n, S, utf8);
    StreamWriteInt32(static_cast<int32_t>(PWDigest.size()), S);
    S.WriteBuffer(PWDigest.data(), PWDigest.size());
    if (unpVersionNum >= 2) {
        StreamWriteDouble(LimitDate, S);
        StreamWriteByte(UseLimitDate ? 1 : 0, S);
    }
}

void TUserNameAndPW::ClassReadInfo(TStream& S, uint8_t unpVersionNum) {
    readBlock(S, unpVersionNum, 0, false);
}

bool TUserNameAndPW::FoundUserName(const std::string& tUserName) const {
    return std::find(UserNameList.begin(), UserNameList.end(), tUserName) != UserNameList.end();
}

// ---- TfrmUserNameAndPW ------------------------------------------------------------

TfrmUserNameAndPW::TfrmUserNameAndPW(bool HasAdminRights)
    : ShowMessage([](const std::string& text) { ShowMessageOrLog(text, false); }),
      setMode_(HasAdminRights) {
    const std::string characters = " characters)";
    userNameSize_ = "(" + std::to_string(UserNameMinLength) + "-" +
                    std::to_string(UserNameMaxLength) + characters;
    passwordSize_ = "(" + std::to_string(PasswordMinLength) + "-" +
                    std::to_string(PasswordMaxLength) + characters;
    caption_ = setMode_ ? "Set User Identification" : "Enter Identification";
}

TfrmUserNameAndPW::~TfrmUserNameAndPW() {
    clearPasswords();
}

void TfrmUserNameAndPW::clearPasswords() {
    wipe(pw1_);
    wipe(pw2_);
}

void TfrmUserNameAndPW::SetUNameAndPW(const std::vector<std::string>& UNameList,
                                      const std::string& UNameCurrent, const TSHA1Digest& Digest,
                                      double Date, bool UseDate) {
    comboItems_ = UNameList;
    auto it = std::find(comboItems_.begin(), comboItems_.end(), UNameCurrent);
    comboIndex_ = it == comboItems_.end() ? -1 : static_cast<int32_t>(it - comboItems_.begin());
    userName_ = comboIndex_ >= 0 ? UNameCurrent : std::string();
    eUserNameChange();
    LOCAL_UNameList = UNameList;
    hasLocalList_ = true;
    if (DigestIsZero(Digest)) {
        clearPasswords();
        pw1Modified_ = true;
        if (ConfirmationShown()) pw2Modified_ = true;
    } else {
        // A placeholder keeps the stored digest in force until the user
        // types a new password.
        std::string placeholder;
        for (int k = 0; k < 9; ++k)
            placeholder += "0123456789";
        pw1_ = placeholder;
        pw1Modified_ = false;
        if (ConfirmationShown()) {
            pw2_ = placeholder;
            pw2Modified_ = false;
        }
    }
    LOCAL_Digest = Digest;
    date_ = Date;
    useDate_ = UseDate;
}

void TfrmUserNameAndPW::GetUNameAndPW(std::vector<std::string>& UNameList, std::string& UName,
                                      TSHA1Digest& Digest, double& Date, bool& UseDate) const {
    if (hasLocalList_) UNameList = LOCAL_UNameList;
    UName = userName_;
    if (pw1Modified_ || pw2Modified_) {
        // An empty password means no password: the zero digest, not the
        // digest of the empty text.
        if (!pw1_.empty()) {
            SHA1OfText(pw1_, Digest);
        } else {
            ClearDigest(Digest);
        }
    } else {
        Digest = LOCAL_Digest;
    }
    Date = date_;
    UseDate = useDate_;
}

void TfrmUserNameAndPW::SetUserNameText(const std::string& text) {
    userName_ = text;
    auto it = std::find(comboItems_.begin(), comboItems_.end(), text);
    comboIndex_ = it == comboItems_.end() ? -1 : static_cast<int32_t>(it - comboItems_.begin());
    eUserNameChange();
}

void TfrmUserNameAndPW::eUserNameChange() {
    const int32_t n = utf16Length(userName_);
    addDeleteEnabled_ = n >= UserNameMinLength && n <= UserNameMaxLength;
}

void TfrmUserNameAndPW::epw1Enter() {
    wipe(pw1_);
    pw1Modified_ = true;
}

void TfrmUserNameAndPW::epw2Enter() {
    wipe(pw2_);
    pw2Modified_ = true;
}

void TfrmUserNameAndPW::TypePassword1(const std::string& text) {
    epw1Enter();
    pw1_ = text;
}

void TfrmUserNameAndPW::TypePassword2(const std::string& text) {
    epw2Enter();
    pw2_ = text;
}

void TfrmUserNameAndPW::refillCombo(int32_t selectIndex) {
    comboItems_ = LOCAL_UNameList;
    comboIndex_ = selectIndex >= 0 && selectIndex < static_cast<int32_t>(comboItems_.size())
                      ? selectIndex
                      : -1;
    if (comboIndex_ >= 0) userName_ = comboItems_[static_cast<std::size_t>(comboIndex_)];
    eUserNameChange();
}

void TfrmUserNameAndPW::btnAddUNClick() {
    if (userName_.empty() || !hasLocalList_) return;
    if (std::find(LOCAL_UNameList.begin(), LOCAL_UNameList.end(), userName_) !=
        LOCAL_UNameList.end()) {
        return;
    }
    LOCAL_UNameList.push_back(userName_);
    refillCombo(static_cast<int32_t>(LOCAL_UNameList.size()) - 1);
}

void TfrmUserNameAndPW::btnDeleteUNClick() {
    if (!hasLocalList_) return;
    auto it = std::find(LOCAL_UNameList.begin(), LOCAL_UNameList.end(), userName_);
    if (it != LOCAL_UNameList.end()) LOCAL_UNameList.erase(it);
    refillCombo(0);
    if (comboIndex_ < 0) userName_.clear();
}

void TfrmUserNameAndPW::btnRemovePWClick() {
    clearPasswords();
    pw1Modified_ = true;
    pw2Modified_ = true;
}

void TfrmUserNameAndPW::btnClearAllClick() {
    btnRemovePWClick();
    userName_.clear();
    LOCAL_UNameList.clear();
    comboItems_.clear();
    comboIndex_ = -1;
    eUserNameChange();
}

bool TfrmUserNameAndPW::btnOKClick() {
    auto fail = [this](const std::string& text) {
        if (ShowMessage) ShowMessage(text);
        PreventClose = true;
        return false;
    };
    if (ConfirmationShown() && (pw1Modified_ || pw2Modified_) && pw1_ != pw2_) {
        return fail(GetMSGCaption(kDialogUnit, "VmS_Msg_PasswordDoesNotMatch"));
    }
    if (pw1Modified_) {
        const int32_t n = utf16Length(pw1_);
        if (!pw1_.empty() && (n < PasswordMinLength || n > PasswordMaxLength)) {
            return fail(JoinMSGCaptionPieces(
                kDialogUnit, "VmS_Msg_PasswordHasToBeCharactersLong",
                {std::to_string(PasswordMinLength) + "-" + std::to_string(PasswordMaxLength)}));
        }
    }
    const int32_t n = utf16Length(userName_);
    const bool nameOk = (n >= UserNameMinLength && n <= UserNameMaxLength) ||
                        (userName_.empty() && hasLocalList_ && !LOCAL_UNameList.empty()) ||
                        (userName_.empty() && pw1_.empty());
    if (!nameOk) {
        return fail(JoinMSGCaptionPieces(
            kDialogUnit, "VmS_Msg_UserNameHasToBeCharactersLong",
            {std::to_string(UserNameMinLength) + "-" + std::to_string(UserNameMaxLength)}));
    }
    PreventClose = false;
    return true;
}

bool TfrmUserNameAndPW::FormCloseQuery() {
    const bool canClose = !PreventClose;
    PreventClose = false;
    return canClose;
}

// ---- opening check ------------------------------------------------------------------

void SetCaseIdentificationPrompt(CaseIdentificationPrompt prompt) {
    auto& s = promptState();
    std::lock_guard lock(s.mutex);
    s.prompt = std::move(prompt);
}

bool AskCaseIdentification(void* /*owner*/, std::string& name, TSHA1Digest& digest) {
    name.clear();
    ClearDigest(digest);
    CaseIdentificationPrompt prompt;
    {
        auto& s = promptState();
        std::lock_guard lock(s.mutex);
        prompt = s.prompt;
    }
    if (!prompt) return false;
    TfrmUserNameAndPW dialog(false);
    // OK with input that fails validation keeps the dialog open.
    for (;;) {
        if (!prompt(dialog)) return false;
        if (dialog.btnOKClick() && dialog.FormCloseQuery()) break;
        dialog.FormCloseQuery();
    }
    std::vector<std::string> scratch;
    double date = 0;
    bool useDate = false;
    dialog.GetUNameAndPW(scratch, name, digest, date, useDate);
    return true;
}

bool CheckCaseIdentification(TUserNameAndPW& identification) {
    if (identification.HasEmptyPassword()) return true;
    for (;;) {
        std::string name;
        TSHA1Digest digest{};
        if (!AskCaseIdentification(nullptr, name, digest)) return false;
        if (!identification.FoundUserName(name)) {
            ShowMessageOrLog(
                "User name does not match user names list in file. Try again or click Cancel "
                "to stop",
                false);
            continue;
        }
        if (DigestsEqual(digest, identification.PWDigest)) {
            identification.SetCurrentUserName(name);
            return true;
        }
        ShowMessageOrLog(
            "Password does not match password in file. Try again or click Cancel to stop", false);
    }
}

}  // namespace kx
