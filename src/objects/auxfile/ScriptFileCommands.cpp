// The script commands that work on files and folders and on the flow of the
// running script. Every command that touches files leaves the script folder
// as it found it; only SetCurrentDirectory changes it for later statements.
#include <fnmatch.h>
#include <algorithm>
#include <filesystem>

#include "objects/auxfile/AuxFileData.hpp"
#include "objects/auxfile/AuxOutputFile.hpp"
#include "objects/model/AuxPaste.hpp"
#include "objects/base/DataModel.hpp"
#include "objects/auxfile/ScriptArguments.hpp"
#include "objects/auxfile/ScriptCommands.hpp"
#include "objects/auxfile/ScriptState.hpp"
#include "core/text/TextUtil.hpp"
#include "platform/MessageLoop.hpp"

namespace kx {

namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;

// The file behind a name: a held stream or the name resolved against the
// script folder.
std::string realPath(const std::string& name) {
    return ResolveScriptPath(LocalStreamHolder().GetRealFileName(name));
}

// Reads a file as a script command does: with its own folder as the
// script folder while it is read.
bool readFileFromScript(const std::string& fileName, TVmGenericDataModel* model,
                        TCreateIfNotFoundOption create, TAuxFileSectionTypeSet kinds,
                        const std::string& sectionName, std::string& errMsg) {
    ScriptDirectoryKeeper keep;
    std::string path = realPath(fileName);
    std::string folder = ScriptPathFolder(path);
    if (!folder.empty()) SetScriptCurrentDirectory(folder);
    return TCustomAuxFileData::ReadAuxFile(ScriptPathFileName(path), model, create, nullptr,
                                           ScriptMessageList(), kinds, sectionName, errMsg, true);
}

// ---- ExitProgram, StopAuxFile ----------------------------------------------------

class TExitProgram : public TScriptAction {
  public:
    const TScriptActionClass& actionClass() const override { return exitProgramActionClass(); }
    static bool parse(TExitProgram&, TVmGenericDataModel*, const Args&, bool, std::string&) {
        return true;
    }
    bool Apply(TVmGenericDataModel*, std::string& errMsg) override {
        platform::MessageLoop& loop = platform::MessageLoop::main();
        loop.postMessage(loop.mainWindow(), kExitProgramMessage, 0, 0);
        errMsg.clear();
        return true;
    }
};

class TStopAuxFile : public TScriptAction {
  public:
    const TScriptActionClass& actionClass() const override { return stopAuxFileActionClass(); }
    static bool parse(TStopAuxFile&, TVmGenericDataModel*, const Args&, bool, std::string&) {
        return true;
    }
    bool Apply(TVmGenericDataModel*, std::string& errMsg) override {
        errMsg.clear();
        SetScriptStopState(5);
        return true;
    }
};

// ---- LoadScript, LoadData ---------------------------------------------------------

// Both read one named section of a file: a file that must exist, the
// section's name and a third argument (LoadData: create-if-not-found;
// LoadScript: accepted and without effect).
class TLoadSectionAction : public TScriptAction {
  public:
    std::string filename;
    // The upper-cased name of the section (LoadScript's script name,
    // LoadData's data name).
    std::string sectionname;
    bool CreateIfNotFound = false;

    // The action passed in is of the command's own class, so its keyword
    // and section kind are the command's.
    static bool parse(TLoadSectionAction& a, TVmGenericDataModel*, const Args& args, bool,
                      std::string& errMsg) {
        if (args.size() < 2 || args.size() > 3) {
            errMsg = incorrectArgumentCount(a.actionClass().objectName());
            return false;
        }
        a.filename = args[0];
        if (!CheckFileNameArgumentExists(a.filename, errMsg, false, false)) return false;
        a.sectionname = scriptTrimUnquote(textutil::upper(args[1]));
        a.CreateIfNotFound = a.section() == TAuxFileSectionType::afstDATA && args.size() > 2 &&
                             scriptYesOrCreate(args[2]);
        return true;
    }
    bool Apply(TVmGenericDataModel* model, std::string& errMsg) override {
        bool cancelled = false;
        std::string name = filename;
        PromptOpenFileNameArgument(model, name, errMsg, cancelled);
        if (cancelled) return true;
        return readFileFromScript(name, model,
                                  CreateIfNotFound ? TCreateIfNotFoundOption::cinfAlways
                                                   : TCreateIfNotFoundOption::cinfNever,
                                  {section()}, sectionname, errMsg);
    }

  protected:
    // The kind of section the command reads.
    virtual TAuxFileSectionType section() const = 0;
};

class TLoadScript : public TLoadSectionAction {
  public:
    const TScriptActionClass& actionClass() const override { return loadScriptActionClass(); }

  protected:
    TAuxFileSectionType section() const override { return TAuxFileSectionType::afstSCRIPT; }
};

class TLoadData : public TLoadSectionAction {
  public:
    const TScriptActionClass& actionClass() const override { return loadDataActionClass(); }

  protected:
    TAuxFileSectionType section() const override { return TAuxFileSectionType::afstDATA; }
};

// ---- LoadAuxDirectory ------------------------------------------------------------

class TLoadAuxDirectory : public TScriptAction {
  public:
    std::string directory;
    std::string filter = "*.aux";
    bool CreateIfNotFound = false;

    const TScriptActionClass& actionClass() const override { return loadAuxDirectoryActionClass(); }
    static bool parse(TLoadAuxDirectory& a, TVmGenericDataModel*, const Args& args, bool,
                      std::string& errMsg) {
        if (args.empty() || args.size() > 3) {
            errMsg = incorrectArgumentCount(loadAuxDirectoryActionClass().objectName());
            return false;
        }
        a.directory = scriptTrimUnquote(args[0]);
        std::error_code ec;
        if (!fs::is_directory(
                ResolveScriptPath(a.directory.empty() ? std::string(".") : a.directory), ec)) {
            errMsg = a.directory + " does not exist.";
            return false;
        }
        if (args.size() > 1 && !scriptTrimUnquote(args[1]).empty())
            a.filter = scriptTrimUnquote(args[1]);
        a.CreateIfNotFound = args.size() > 2 && scriptYesOrCreate(args[2]);
        return true;
    }
    bool Apply(TVmGenericDataModel* model, std::string& errMsg) override {
        ScriptDirectoryKeeper keep;
        if (!directory.empty()) SetScriptCurrentDirectory(directory);
        std::string folder = ScriptCurrentDirectory();
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            // Masks match names without regard to case, as file masks of
            // scripts always have.
            if (::fnmatch(filter.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
            if (textutil::lower(it->path().extension().string()) != ".aux") continue;
            names.push_back(name);
        }
        std::sort(names.begin(), names.end(), [](const std::string& x, const std::string& y) {
            return textutil::compareNoCase(x, y) < 0;
        });
        for (const std::string& name : names) {
            if (!readFileFromScript((fs::path(folder) / name).string(), model,
                                    CreateIfNotFound ? TCreateIfNotFoundOption::cinfAlways
                                                     : TCreateIfNotFoundOption::cinfNever,
                                    TAuxFileSectionTypeSet::all(), std::string(), errMsg))
                return false;
        }
        return true;
    }
};

// ---- SetCurrentDirectory ------------------------------------------------------------

class TSetCurrentDirectory : public TScriptAction {
  public:
    std::string filedirectory;
    bool CreateIfNotFound = false;

    const TScriptActionClass& actionClass() const override {
        return setCurrentDirectoryActionClass();
    }
    static bool parse(TSetCurrentDirectory& a, TVmGenericDataModel*, const Args& args, bool,
                      std::string& errMsg) {
        if (args.empty() || args.size() > 2) {
            errMsg = incorrectArgumentCount(setCurrentDirectoryActionClass().objectName());
            return false;
        }
        std::string d = textutil::trim(args[0]);
        if (d.size() >= 2 && d.front() == '\'' && d.back() == '\'')
            d = d.substr(1, d.size() - 2);
        else
            d = scriptUnquote(d);
        a.filedirectory = d;
        a.CreateIfNotFound = args.size() > 1 && scriptYesOrCreate(args[1]);
        return true;
    }
    bool Apply(TVmGenericDataModel* model, std::string& errMsg) override {
        if (filedirectory.empty()) return true;
        std::string d = ApplySpecialStrings(model, filedirectory, false);
        d = auxClassSpecialValue(model, d);
        std::string path = ResolveScriptPath(d);
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            SetScriptCurrentDirectory(path);
            return true;
        }
        if (CreateIfNotFound) {
            if (fs::create_directory(path, ec) && !ec) {
                SetScriptCurrentDirectory(path);
                return true;
            }
            errMsg = "Invalid file directory, could not be created.";
            return false;
        }
        errMsg = "File directory does not exist.";
        return false;
    }
};

// ---- RenameFile, CopyFile, DeleteFile -------------------------------------------------

// The two commands share their arguments (an existing file, a new file) and
// the way they resolve them; they differ only in what they do with the file.
class TTwoFileNameAction : public TScriptAction {
  public:
    std::string oldfilename;
    std::string newfilename;

    // The action passed in is always of the command's own class (the
    // target, or a scratch action when only validating), so its keyword
    // names the command in the messages.
    static bool parse(TTwoFileNameAction& a, TVmGenericDataModel*, const Args& args, bool,
                      std::string& errMsg) {
        if (args.size() != 2) {
            errMsg = incorrectArgumentCount(a.actionClass().objectName());
            return false;
        }
        a.oldfilename = args[0];
        a.newfilename = args[1];
        return CheckFileNameArgumentExists(a.oldfilename, errMsg, false, false) &&
               ValidateFileNameArgument(a.newfilename, false, errMsg);
    }
    // A cancelled dialog ends the command successfully.
    bool Apply(TVmGenericDataModel* model, std::string& errMsg) override {
        ScriptDirectoryKeeper keep;
        bool cancelled = false;
        std::string from = oldfilename;
        PromptOpenFileNameArgument(model, from, errMsg, cancelled);
        if (cancelled) return true;
        std::string to = newfilename;
        PromptSaveFileNameArgument(model, to, errMsg, cancelled);
        if (cancelled) return true;
        return transfer(realPath(from), ResolveScriptPath(to), errMsg);
    }

  protected:
    // Works on the resolved files; false with the reason when the system
    // refused.
    virtual bool transfer(const std::string& from, const std::string& to, std::string& errMsg) = 0;
};

class TRenameFileAction : public TTwoFileNameAction {
  public:
    const TScriptActionClass& actionClass() const override { return renameFileActionClass(); }

  protected:
    // The file is renamed, or the command fails with the reason.
    bool transfer(const std::string& from, const std::string& to, std::string& errMsg) override {
        std::error_code ec;
        if (fs::exists(to, ec)) {
            errMsg = "Unable to rename file. " + newfilename + " already exists.";
            return false;
        }
        fs::rename(from, to, ec);
        if (ec == std::errc::cross_device_link) {
            // Another file system: copy, then remove the original.
            ec.clear();
            if (fs::copy_file(from, to, ec) && !ec && !fs::remove(from, ec)) {
                std::error_code ignored;
                fs::remove(to, ignored);
                ec = std::make_error_code(std::errc::io_error);
            }
        }
        if (ec) {
            errMsg = "Unable to rename file " + oldfilename + " as " + newfilename;
            return false;
        }
        return true;
    }
};

class TCopyFileAction : public TTwoFileNameAction {
  public:
    const TScriptActionClass& actionClass() const override { return copyFileActionClass(); }

  protected:
    // The file is copied (an existing target replaced), or the command
    // fails with the reason.
    bool transfer(const std::string& from, const std::string& to, std::string& errMsg) override {
        std::error_code ec;
        bool copied = fs::is_regular_file(from, ec) &&
                      fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
        if (!copied) {
            errMsg = "Unable to copy file " + oldfilename + " to " + newfilename;
            return false;
        }
        return true;
    }
};

class TDeleteFileAction : public TScriptAction {
  public:
    std::string filename;

    const TScriptActionClass& actionClass() const override { return deleteFileActionClass(); }
    static bool parse(TDeleteFileAction& a, TVmGenericDataModel*, const Args& args, bool,
                      std::string& errMsg) {
        if (args.size() != 1) {
            errMsg = incorrectArgumentCount(deleteFileActionClass().objectName());
            return false;
        }
        a.filename = args[0];
        return ValidateFileNameArgument(a.filename, false, errMsg);
    }
    // A file that is not there is reported and the script goes on; a file
    // that cannot be deleted fails the command.
    bool Apply(TVmGenericDataModel* model, std::string& errMsg) override {
        ScriptDirectoryKeeper keep;
        bool cancelled = false;
        std::string name = filename;
        PromptOpenFileNameArgument(model, name, errMsg, cancelled);
        if (cancelled) return true;
        std::string path = realPath(name);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(path, ec))) {
            errMsg = "File " + name + " does not exist; nothing was deleted.";
            return true;
        }
        if (fs::is_directory(path, ec) || !fs::remove(path, ec) || ec) {
            errMsg = "Unable to delete file " + name;
            return false;
        }
        return true;
    }
};

// ---- WriteTextToFile -------------------------------------------------------------------

class TWriteTextToFileAction : public TScriptAction {
  public:
    std::string filename;
    std::string OutputText;

    const TScriptActionClass& actionClass() const override { return writeTextToFileActionClass(); }
    static bool parse(TWriteTextToFileAction& a, TVmGenericDataModel*, const Args& args, bool,
                      std::string& errMsg) {
        if (args.size() != 2) {
            errMsg = incorrectArgumentCount(writeTextToFileActionClass().objectName());
            return false;
        }
        a.filename = args[0];
        if (!ValidateFileNameArgument(a.filename, false, errMsg)) return false;
        a.OutputText = textutil::replaceAll(scriptTrimUnquote(args[1]), "\"\"", "\"");
        return true;
    }
    bool Apply(TVmGenericDataModel* model, std::string& errMsg) override {
        ScriptDirectoryKeeper keep;
        TAuxOutputFile out;
        bool cancelled = false;
        std::string name = filename;
        if (!OpenScriptOutputTextFile(model, out, name, true, errMsg, cancelled)) return cancelled;
        try {
            out.writeLine(ApplySpecialStrings(model, OutputText, false));
            out.close();
        } catch (const EInOutError& e) {
            errMsg = std::string("File access error: ") + e.what();
            return false;
        }
        return true;
    }
};

// ---- EnterDistMasterPassword --------------------------------------------------------------

DistPasswordCheckFn& passwordCheck() {
    static DistPasswordCheckFn fn;
    return fn;
}

class TEnterDistMasterPasswordAction : public TScriptAction {
  public:
    std::string FPassword;

    ~TEnterDistMasterPasswordAction() override {
        std::fill(FPassword.begin(), FPassword.end(), '\0');
    }
    const TScriptActionClass& actionClass() const override {
        return enterDistMasterPasswordActionClass();
    }
    static bool parse(TEnterDistMasterPasswordAction& a, TVmGenericDataModel*, const Args& args,
                      bool, std::string& errMsg) {
        if (args.size() != 1) {
            errMsg = incorrectArgumentCount(enterDistMasterPasswordActionClass().objectName());
            return false;
        }
        const std::string& t = args[0];
        std::string p =
            t.size() >= 2 && t.front() == '"' && t.back() == '"' ? t.substr(1, t.size() - 2) : t;
        a.FPassword = textutil::replaceAll(p, "\"\"", "\"");
        std::fill(p.begin(), p.end(), '\0');
        return true;
    }
    bool Apply(TVmGenericDataModel*, std::string& errMsg) override {
        if (!passwordCheck()) {
            errMsg = "Distributed computing is not available in this program.";
            return false;
        }
        if (!passwordCheck()(FPassword)) {
            errMsg = "Invalid password specified.";
            return false;
        }
        return true;
    }
};

}  // namespace

void SetDistMasterPasswordCheck(DistPasswordCheckFn fn) {
    passwordCheck() = std::move(fn);
}

const TScriptActionClass& exitProgramActionClass() {
    static const TScriptActionClassOf<TExitProgram> c("ExitProgram", false);
    return c;
}
const TScriptActionClass& stopAuxFileActionClass() {
    static const TScriptActionClassOf<TStopAuxFile> c("StopAuxFile", true);
    return c;
}
const TScriptActionClass& loadScriptActionClass() {
    static const TScriptActionClassOf<TLoadScript> c("LoadScript", true);
    return c;
}
const TScriptActionClass& loadDataActionClass() {
    static const TScriptActionClassOf<TLoadData> c("LoadData", true);
    return c;
}
const TScriptActionClass& loadAuxDirectoryActionClass() {
    static const TScriptActionClassOf<TLoadAuxDirectory> c("LoadAuxDirectory", true);
    return c;
}
const TScriptActionClass& setCurrentDirectoryActionClass() {
    static const TScriptActionClassOf<TSetCurrentDirectory> c("SetCurrentDirectory", true);
    return c;
}
const TScriptActionClass& renameFileActionClass() {
    static const TScriptActionClassOf<TRenameFileAction> c("RenameFile", false);
    return c;
}
const TScriptActionClass& copyFileActionClass() {
    static const TScriptActionClassOf<TCopyFileAction> c("CopyFile", false);
    return c;
}
const TScriptActionClass& deleteFileActionClass() {
    static const TScriptActionClassOf<TDeleteFileAction> c("DeleteFile", false);
    return c;
}
const TScriptActionClass& writeTextToFileActionClass() {
    static const TScriptActionClassOf<TWriteTextToFileAction> c("WriteTextToFile", false);
    return c;
}
const TScriptActionClass& enterDistMasterPasswordActionClass() {
    static const TScriptActionClassOf<TEnterDistMasterPasswordAction> c("EnterDistMasterPassword",
                                                                        false, true);
    return c;
}

}  // namespace kx
