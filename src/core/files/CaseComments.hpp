#pragma once
// Case comments: a dated log of comments kept with a case (when, by whom,
// what), ordered by date and user, with its block in the binary case file.
//
// TVmCaseComment carries the field behaviour of its three fields (3330
// Comment, 3332 User, 3747 DateTime). The object layer wraps it into its
// field protocol: it answers PutData for the other fields with the root
// data object's PutData (this class returns false for them) and registers
// the class descriptor with SetClassInfo so field captions can ask the
// variable-name manager.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/captions/FieldList.hpp"

namespace kx {

class ClassInfo;
class TStream;

class TVmCaseComment {
  public:
    static constexpr int16_t kFieldComment = 3330;
    static constexpr int16_t kFieldUser = 3332;
    static constexpr int16_t kFieldDateTime = 3747;

    TVmCaseComment() = default;
    TVmCaseComment(double dateTime, std::string user, std::string comment)
        : DateTime(dateTime), User(std::move(user)), Comment(std::move(comment)) {}

    double DateTime = 0;  // days since 1899-12-30
    std::string User;
    std::string Comment;

    static std::string objectName() { return "CaseComment"; }
    static std::string objectNamePretty();
    static std::string objectPathPretty();
    static void SetClassInfo(const ClassInfo* info);
    static const ClassInfo* GetClassInfo();

    // Captions of the three fields; empty text for any other field (and
    // avail 0; 1 for the three fields).
    std::string SGGetFieldAvail(int16_t field, int32_t location, int32_t& avail) const;
    std::string SGGetColHeader(int16_t field, int32_t location) const;
    std::string sgGetFieldDescription(int16_t field, int32_t location) const;
    // 3330 the comment, 3332 the user, 3747 the date-and-time text; other
    // fields the empty text.
    std::string SGGetFieldObj(int16_t field, int32_t location) const;
    // 3747: the date-time as a real with ok set; other fields 0 with ok
    // cleared.
    double SGGetValueObj(int16_t field, int32_t location, bool& ok) const;
    // 3330 stores the text and answers true; any other field answers false
    // and is left to the root data object.
    bool PutData(int16_t field, int32_t index, const std::string& text);
    // (3747, 0), then (3332, 0).
    static std::vector<TSGFieldTypeRec> getKeyFields();
    // 1000 for 3330, -1 for every other field.
    static int32_t EnterAuthorityLevel(int16_t field);
    static bool isDateTime(int16_t field) { return field == kFieldDateTime; }

    // One comment of the case file block; texts as UTF-8 with 4-byte
    // lengths when TheVersion is above 264, else 8-bit with 2-byte lengths.
    static std::unique_ptr<TVmCaseComment> Load(TStream& S, int32_t TheVersion);
    void Store(TStream& S, int32_t TheVersion) const;
};

// Orders comments by date-time (equal when on the same day and the same
// millisecond of that day), then by user ignoring ASCII letter case.
struct TVmCaseCommentComparer {
    static int Compare(const TVmCaseComment& a, const TVmCaseComment& b);
    bool operator()(const TVmCaseComment& a, const TVmCaseComment& b) const {
        return Compare(a, b) < 0;
    }
};

// The owning list of a case's comments, kept in comparer order by its
// callers (BinarySearchFor, then InsertNewCommentAtIndex).
class TVmCaseCommentList {
  public:
    TVmCaseCommentList();
    ~TVmCaseCommentList();
    TVmCaseCommentList(const TVmCaseCommentList&) = delete;
    TVmCaseCommentList& operator=(const TVmCaseCommentList&) = delete;

    // Reads the block: a count, then the comments in file order; comments
    // whose date-time is not above 5 are dropped. A short or damaged block
    // raises EReadError (from the stream or the count check).
    static std::unique_ptr<TVmCaseCommentList> Load(TStream& S, int32_t TheVersion);
    void Store(TStream& S, int32_t TheVersion) const;

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    TVmCaseComment* Item(int32_t index) const;
    void Add(std::unique_ptr<TVmCaseComment> comment);
    void Delete(int32_t index);
    void Clear() { items_.clear(); }

    // The first comment that compares equal to (DateTime, User) with its
    // index, or null with the index at which such a comment belongs.
    TVmCaseComment* BinarySearchFor(double DateTime, const std::string& User, int32_t& Index);
    TVmCaseComment* InsertNewCommentAtIndex(int32_t Index, double DateTime, const std::string& User,
                                            const std::string& Comment);

  private:
    std::unique_ptr<TVmCaseComment> PRIVATE_DummySearchComment;
    std::vector<std::unique_ptr<TVmCaseComment>> items_;
};

// The name of the user logged on to the operating system (the login name
// of the process's user; $USER or $LOGNAME when the system has none).
std::string GetWindowsUserName();

}  // namespace kx
