#pragma once
// The argument routines shared by script commands: trimming and unquoting,
// counts, object and filter arguments, header lists, file names with the
// interactive PROMPT form, and output files opened with retries.
#include <cstdint>
#include <string>
#include <vector>

#include "objects/base/ObjectTypes.hpp"

namespace kx {

class TAuxOutputFile;
class TScriptActionClass;

// A text of at least two characters enclosed in double quotes loses them.
std::string scriptUnquote(const std::string& text);
// Trimmed, unquoted and trimmed again.
std::string scriptTrimUnquote(const std::string& text);
// "[...]" gives the inside; false for a text that is not bracketed.
bool scriptBracketInside(const std::string& text, std::string& inside);
// Splits at commas outside double quotes (quotes kept).
std::vector<std::string> scriptSplitList(const std::string& text);
// True when the first character after trimming, unquoting and upper-casing
// is Y or C.
bool scriptYesOrCreate(const std::string& text);

// "Incorrect number of arguments for "<keyword>"."
std::string incorrectArgumentCount(const std::string& keyword);
// The object type named by the text (trimmed, unquoted): in the model when
// not validating, else in the case model class; "Unknown objecttype: ..."
// when none.
const ClassInfo* scriptObjectType(TVmGenericDataModel* model, const std::string& text,
                                  bool validating, std::string& errMsg);

std::string ApplySpecialStrings(TVmGenericDataModel* model, const std::string& text,
                                bool forAFileName);
bool CheckArgumentCount(bool rightClass, const std::string& subjectName,
                        const std::vector<std::string>* args, int minimum, int maximum,
                        std::string& errMsg);
bool ParseObjectOrClassArgument(TVmGenericDataModel* model, bool validating,
                                const std::string& text, const std::string& noObjectKeyword,
                                const std::vector<const ClassInfo*>* allowedClasses,
                                std::string& errMsg, TVmObject*& object, const ClassInfo*& cls);
bool ReadHeaderList(const std::string& text, const TScriptActionClass& command,
                    std::vector<std::string>& headers, std::string& errMsg);
bool ReadHeaderValueList(const std::string* text, const TScriptActionClass& command,
                         std::size_t requiredCount, std::vector<std::string>& values,
                         std::string& errMsg);
void PrepareHeaderValues(std::vector<std::string>& values, TVmGenericDataModel* model);

bool ParsePromptSpecification(const std::string& text, std::string& title, std::string& filter,
                              std::string& initialDirectory, bool& continueFlag);
// Resolves a file-name argument in place (PROMPT forms through a dialog);
// a cancelled dialog sets `cancelled` and, without CONTINUE, the stop state.
void PromptOpenFileNameArgument(TVmGenericDataModel* model, std::string& fileName,
                                std::string& errMsg, bool& cancelled);
void PromptSaveFileNameArgument(TVmGenericDataModel* model, std::string& fileName,
                                std::string& errMsg, bool& cancelled);
bool OpenTextFileWithRetry(TVmGenericDataModel* model, TAuxOutputFile& out, std::string& fileName,
                           bool append, std::string& errMsg, bool& appended, bool& cancelled);
bool OpenScriptOutputTextFile(TVmGenericDataModel* model, TAuxOutputFile& out,
                              std::string& fileName, bool append, std::string& errMsg,
                              bool& cancelled);
// Trims and unquotes the name in place; PROMPT forms pass.
bool ValidateFileNameArgument(std::string& fileName, bool allowWildcards, std::string& errMsg);
bool CheckFileNameArgumentExists(std::string& fileName, std::string& errMsg, bool allowMissing,
                                 bool allowWildcards);
bool ParseFilterOrDeviceArgument(TVmGenericDataModel* model, const ClassInfo* cls,
                                 const std::string& text, const TVmObject*& filter,
                                 TAuxDataFilterMethod& how);
// "Filtername "<text>" could not be found for objecttype "<type>"."
std::string filterNotFound(const std::string& filterText, const ClassInfo* cls);
// The system's temporary folder with its trailing separator.
std::string GetTempDirectory();

}  // namespace kx
