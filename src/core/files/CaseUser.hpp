#pragma once
// Case user identification: the permitted user names of a case and the
// SHA-1 digest of its password (never the password itself), their block in
// the case file, the check run while a case is opened, and the state and
// rules of the identification dialog without any drawing.
//
// Headless, the dialog is "shown" through a prompt callback that fills it as
// a user would (SetCaseIdentificationPrompt). Without a prompt, asking for
// the identification answers Cancel, so a case with a password cannot be
// opened unattended.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/base/Sha1.hpp"

namespace kx {

class TStream;

class TUserNameAndPW {
  public:
    // Empty list, zero digest, empty current name, LimitDate today,
    // UseLimitDate false.
    TUserNameAndPW();

    std::vector<std::string> UserNameList;  // in insertion order
    TSHA1Digest PWDigest{};                 // all zero: no password
    double LimitDate = 0;                   // days since 1899-12-30
    bool UseLimitDate = false;

    // The name at Index; empty for an index outside the list.
    std::string GetUserName(int32_t Index) const;
    bool HasEmptyPassword() const;

    // The identification block of the case file, in the form of block
    // version unpVersionNum (0: nothing). ReadInfo replaces the names,
    // digest and (version 2 and up) limit date only when the whole block
    // reads; a short or damaged block raises EReadError and leaves the
    // record as it was.
    void ReadInfo(TStream& S, uint8_t unpVersionNum);
    void WriteInfo(TStream& S, uint8_t unpVersionNum) const;
    // Reads the block and discards it.
    static void ClassReadInfo(TStream& S, uint8_t unpVersionNum);

    void SetCurrentUserName(const std::string& tUserName) { fCurrentUserName = tUserName; }
    const std::string& GetCurrentUserName() const { return fCurrentUserName; }
    // Exact comparison (letter case matters).
    bool FoundUserName(const std::string& tUserName) const;

  private:
    std::string fCurrentUserName;
};

// The identification dialog: its lists, edits, flags and validation.
class TfrmUserNameAndPW {
  public:
    static constexpr int32_t UserNameMinLength = 4;
    static constexpr int32_t UserNameMaxLength = 32;
    static constexpr int32_t PasswordMinLength = 4;
    static constexpr int32_t PasswordMaxLength = 64;

    // Set-identification mode (HasAdminRights) or identification mode.
    explicit TfrmUserNameAndPW(bool HasAdminRights);
    ~TfrmUserNameAndPW();
    TfrmUserNameAndPW(const TfrmUserNameAndPW&) = delete;
    TfrmUserNameAndPW& operator=(const TfrmUserNameAndPW&) = delete;

    void SetUNameAndPW(const std::vector<std::string>& UNameList, const std::string& UNameCurrent,
                       const TSHA1Digest& Digest, double Date, bool UseDate);
    void GetUNameAndPW(std::vector<std::string>& UNameList, std::string& UName, TSHA1Digest& Digest,
                       double& Date, bool& UseDate) const;

    // What the form shows.
    const std::string& Caption() const { return caption_; }
    bool ConfirmationShown() const { return setMode_; }  // panPW2 with Remove, Clear All
    bool AddDeleteShown() const { return setMode_; }
    bool DateShown() const { return false; }
    const std::string& UserNameSizeText() const { return userNameSize_; }
    const std::string& PasswordSizeText() const { return passwordSize_; }
    bool AddEnabled() const { return addDeleteEnabled_; }
    bool DeleteEnabled() const { return addDeleteEnabled_; }
    const std::vector<std::string>& ComboItems() const { return comboItems_; }
    int32_t ComboItemIndex() const { return comboIndex_; }
    const std::string& UserNameText() const { return userName_; }
    bool Password1Modified() const { return pw1Modified_; }
    bool Password2Modified() const { return pw2Modified_; }

    // What a user does.
    void SetUserNameText(const std::string& text);  // typing: eUserNameChange
    void epw1Enter();
    void epw2Enter();
    // Typing into a password edit (entering it first).
    void TypePassword1(const std::string& text);
    void TypePassword2(const std::string& text);
    void btnAddUNClick();
    void btnDeleteUNClick();
    void btnRemovePWClick();
    void btnClearAllClick();
    void SetDate(double date, bool useDate) {
        date_ = date;
        useDate_ = useDate;
    }
    // Runs the validation; a failure shows its message and keeps the dialog
    // open (the next FormCloseQuery refuses). True when the input is valid.
    bool btnOKClick();
    // False once after a failed OK.
    bool FormCloseQuery();

    // Messages go to the message-box gate; a test or front end may take them.
    std::function<void(const std::string&)> ShowMessage;

  private:
    void eUserNameChange();
    void refillCombo(int32_t selectIndex);
    void clearPasswords();

    bool setMode_;
    std::string caption_;
    std::string userNameSize_, passwordSize_;
    std::vector<std::string> comboItems_;
    int32_t comboIndex_ = -1;
    std::string userName_;
    bool addDeleteEnabled_ = false;
    std::string pw1_, pw2_;
    bool pw1Modified_ = false, pw2Modified_ = false;
    bool hasLocalList_ = false;
    std::vector<std::string> LOCAL_UNameList;
    TSHA1Digest LOCAL_Digest{};
    double date_ = 0;
    bool useDate_ = false;
    bool PreventClose = false;
};

// Fills the dialog as a user would and answers true for OK, false for
// Cancel. It is called again while the input fails validation.
using CaseIdentificationPrompt = std::function<bool(TfrmUserNameAndPW& dialog)>;
void SetCaseIdentificationPrompt(CaseIdentificationPrompt prompt);

// Shows the dialog in identification mode; false when the user cancels
// (or no prompt is set). name and digest are cleared first.
bool AskCaseIdentification(void* owner, std::string& name, TSHA1Digest& digest);
// True when the case may be opened: no password, or a listed name with the
// matching password. Wrong entries are reported and asked again until the
// user cancels.
bool CheckCaseIdentification(TUserNameAndPW& identification);

}  // namespace kx
