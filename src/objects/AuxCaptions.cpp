#include "objects/AuxCaptions.hpp"

#include <map>
#include <string>

#include "core/Captions.hpp"
#include "core/TextUtil.hpp"

namespace kx {

namespace {

// English wording of the keys, by key alone (the keys are unique across the
// units of this code).
const std::map<std::string, std::string, std::less<>>& builtInTexts() {
    static const std::map<std::string, std::string, std::less<>> texts = {
        // Statement tokenizer.
        {"VmS_Log_Errorendoffilereachedbeforethestringwasterminated",
         "Error: end of file reached before the string was terminated."},
        {"VmS_Log_Errordelimiterwasexpectedbutwasfound:1", "Error: delimiter \""},
        {"VmS_Log_Errordelimiterwasexpectedbutwasfound:2", "\" was expected but \""},
        {"VmS_Log_Errordelimiterwasexpectedbutwasfound:3", "\" was found."},
        {"VmS_Log_Errorinvalididentifiercharacterfound",
         "Error: invalid identifier character found: \""},
        {"VmS_Log_Errorendoffilereachedbeforetheendofthearguments",
         "Error: end of file reached before the end of the arguments."},
        {"VmS_Log_Errorendoffilereachedbeforethecharacterwasfound:1",
         "Error: end of file reached before the character \""},
        {"VmS_Log_Errorendoffilereachedbeforethecharacterwasfound:2", "\" was found."},
        {"VmS_Log_ErrorExpectingthecharacterbutwasfound:1", "Error: \""},
        {"VmS_Log_ErrorExpectingthecharacterbutwasfound:2", "\" was expected but \""},
        {"VmS_Log_ErrorExpectingthecharacterbutwasfound:3", "\" was found."},
        {"VmS_Log_Errordelimiterorargumentendwasexpectedbutwasfound:1", "Error: delimiter \""},
        {"VmS_Log_Errordelimiterorargumentendwasexpectedbutwasfound:2", "\" or argument end \""},
        {"VmS_Log_Errordelimiterorargumentendwasexpectedbutwasfound:3", "\" was expected but \""},
        {"VmS_Log_Errordelimiterorargumentendwasexpectedbutwasfound:4", "\" was found."},
        {"VmS_Log_Errornostatementwasfoundandnoscriptendfound",
         "Error: no statement was found, and no script end found."},
        {"VmS_Log_Errornostatementwasfound", "Error: no statement was found."},
        {"VmS_Log_ErrorIdentifierExpectedButFound:1", "Error: identifier expected but \""},
        {"VmS_Log_ErrorIdentifierExpectedButFound:2", "\" found."},
        {"VmS_Log_Errororwereexpectedbutwasfound:1", "Error: \""},
        {"VmS_Log_Errororwereexpectedbutwasfound:2", "\" or \""},
        {"VmS_Log_Errororwereexpectedbutwasfound:3", "\" were expected but \""},
        {"VmS_Log_Errororwereexpectedbutwasfound:4", "\" was found."},
        {"VmS_Log_Errorendoffilereachedbeforethestartofthescript",
         "Error: end of file reached before the start of the script."},
        // Block headers.
        {"VmS_Log_TheDatastatementmustcontainexactly2or3arguments:1", "The DATA statement "},
        {"VmS_Log_TheDatastatementmustcontainexactly2or3arguments:2",
         " must contain 2, 3 or 4 arguments."},
        {"VmS_Log_Unrecognizedobjecttype", "Unrecognized object type"},
        {"VmS_Log_Theinputdatadoesnotadequatelydefineeachobject",
         "The input data does not adequately define each object."},
        {"VmS_Log_SUBDATAdeclarationisnotterminatedwith:1", "SUBDATA declaration "},
        {"VmS_Log_SUBDATAdeclarationisnotterminatedwith:2", " is not terminated with \">\"."},
        {"VmS_Log_ObjectdoesnotsupportasaSUBDATAobjecttype:1", " object does not support "},
        {"VmS_Log_ObjectdoesnotsupportasaSUBDATAobjecttype:2", " as a SUBDATA object type."},
        {"VmS_Log_InvalidSUBDATAForobjecttype:1", "Invalid SUBDATA "},
        {"VmS_Log_InvalidSUBDATAForobjecttype:2", " for object type "},
        // Reader.
        {"VmS_Log_Errorinscriptheader", "Error in script header: "},
        {"VmS_Log_Errorinscriptstatementsdefinition", "Error in script statements definition: "},
        {"VmS_Log_WarningThereareseveralScriptsectionsinthefileOnlyt:1",
         "Warning: There are several SCRIPT sections in the file named \""},
        {"VmS_Log_WarningThereareseveralScriptsectionsinthefileOnlyt:2", "\". Only the first one"},
        {"VmS_Log_WarningThereareseveralScriptsectionsinthefileOnlyt:3", " was run."},
        {"VmS_Log_Errorinscriptactionexecution", "Error in script action execution: "},
        {"VmS_Log_Errorinscriptactionvalidation", "Error in script action validation: "},
        {"VmS_Log_Warninginscriptactionvalidation", "Warning in script action validation: "},
        {"VmS_Log_ThefollowingwarningswereencounteredintheDATAsectio",
         "The following warnings were encountered in the DATA section:"},
        {"VmS_Log_recordsreadfromfile", " records read from file"},
        {"VmS_Log_recordsskippedwhenreadingfileobjectnotfoundcreated",
         " records skipped when reading file (object not found or not created)"},
        {"VmS_Log_Successfulvalidationofrecords", "Successful validation of records"},
        {"VmS_Log_Skippingrecordsofthistype", ": skipping records of this type"},
        {"VmS_Log_ErrorOnlySCRIPTandDATAcommandsareallowedinCorvane",
         "Error: Only SCRIPT and DATA blocks are allowed in auxiliary files. Found: %s"},
        {"VmS_Log_SUBDATAdeclarationencounteredbeforereadingtheexpec",
         "SUBDATA declaration encountered before reading the expected number of values:"},
        {"VmS_Log_Blankentrieswillbeappendedtofillintheexpectednumbe",
         " Blank entries will be appended to fill in the expected number of values."},
        {"VmS_Log_TerminationStringencounteredbeforereadingtheexpect:1", "Termination string \""},
        {"VmS_Log_TerminationStringencounteredbeforereadingtheexpect:2",
         "\" encountered before reading the expected number of values:"},
        {"VmS_Log_Incorrectformatinthesection:1", "Incorrect format in the section "},
        {"VmS_Log_Incorrectformatinthesection:2", "."},
        {"VmS_Log_Errorfoundwhilereadingrecordnumberofthissectionstarts:1",
         "Error found while reading record number "},
        {"VmS_Log_Errorfoundwhilereadingrecordnumberofthissectionstarts:2",
         " of this section. The record starts with:"},
        {"VmS_Log_ObjectWithLabel", "object with label "},
        {"VmS_Log_MissingLabel", " (missing label)"},
        {"VmS_Log_Unabletofind", "Unable to find "},
        {"VmS_Log_Unabletocreatebecausenotallrequiredfieldshavebeens:1", "Unable to create "},
        {"VmS_Log_Unabletocreatebecausenotallrequiredfieldshavebeens:2",
         "Unable to create objects because not all required fields have been specified. "
         "Missing fields:"},
        {"VmS_Log_WarningtheobjecthasreadextradatastringsItispossibl:1", "Warning: the object "},
        {"VmS_Log_WarningtheobjecthasreadextradatastringsItispossibl:2",
         " has read extra data strings. It is possible that the record has too many values."},
        // Statement runner.
        {"VmS_Log_ScriptCommandsAborted", "Script commands aborted."},
        {"VmS_Log_UnknownScriptCommand", "Unknown script command "},
        {"VmS_Log_ScriptCommandNotValidForCompleteModelLoad",
         "Script command not allowed while a complete model is read from an auxiliary file: "},
        // Automation data interface.
        {"VmS_Log_Gettingparametersforsingleelement", "Getting parameters for single element"},
        {"VmS_Log_Gettingparametersformultipleelements",
         "Getting parameters for multiple elements"},
        {"VmS_Log_Numberoffields", "Number of fields: "},
        {"VmS_Log_NumberofFields", "Number of fields: "},
        {"VmS_Log_Numberofobjects", "Number of objects: "},
        {"VmS_Log_LowBoundHighBound:1", "Low bound: "},
        {"VmS_Log_LowBoundHighBound:2", ", high bound: "},
        {"VmS_Log_StartingGetFieldList", "Starting GetFieldList"},
        {"VmS_Log_CreatedFieldList", "Created field list"},
        {"VmS_Log_CreatingOutputarray", "Creating output array [0.."},
        {"VmS_Log_FinishedGetFieldList", "Finished GetFieldList"},
    };
    return texts;
}

const std::map<std::string, std::string, std::less<>>& builtInMessages() {
    static const std::map<std::string, std::string, std::less<>> texts = {
        {"VmS_Msg_Thefollowingerroroccurredwhiletryingtoreadcustomau:1",
         "The following error occurred while trying to read the auxiliary file"},
        {"VmS_Msg_Thefollowingerroroccurredwhiletryingtoreadcustomau:2", " "},
        {"VmS_Msg_Thefollowingerroroccurredwhiletryingtoreadcustomau:3",
         "Data read before the error has been kept."},
        {"VmS_Msg_ThefileyouspecifieddoesnotexistTryagain:1", "The file "},
        {"VmS_Msg_ThefileyouspecifieddoesnotexistTryagain:2",
         " you specified does not exist. Try again."},
        {"VmS_Msg_Somefieldsthatwouldberequiredtocreatenewobjectswhe:1",
         "Some fields that would be required to create new "},
        {"VmS_Msg_Somefieldsthatwouldberequiredtocreatenewobjectswhe:2",
         " objects when the file is read back are not in the field list."},
        {"VmS_Msg_Somefieldsthatwouldberequiredtocreatenewobjectswhe:3", ""},
        {"VmS_Msg_Somefieldsthatwouldberequiredtocreatenewobjectswhe:4",
         "Would you like to add them?"},
        {"VmS_Msg_Thekeyfieldsthatarerequiredforreadingdatabackintot:1",
         "The key fields that are required for reading data back into the program for "},
        {"VmS_Msg_Thekeyfieldsthatarerequiredforreadingdatabackintot:2",
         " objects are not all in the field list."},
        {"VmS_Msg_Thekeyfieldsthatarerequiredforreadingdatabackintot:3",
         "Would you like to add the missing key fields?"},
        {"VmS_Msg_Dataandoptionscannotbesavedtofilebecausethefollowi:1",
         "Data and options cannot be saved to file "},
        {"VmS_Msg_Dataandoptionscannotbesavedtofilebecausethefollowi:2",
         " because the following error occurred:"},
        {"VmS_Msg_Dataandoptionscannotbesavedtofilebecausethefollowi:3",
         "Check that the file is not open in another program"},
        {"VmS_Msg_Dataandoptionscannotbesavedtofilebecausethefollowi:4",
         " and that you may write to its folder."},
        {"VmS_Msg_Wouldyouliketosavethesubdatawitheach:1", "Would you like to save the "},
        {"VmS_Msg_Wouldyouliketosavethesubdatawitheach:2", " subdata with each "},
    };
    return texts;
}

const std::map<std::string, std::string, std::less<>>& builtInDialogTexts() {
    static const std::map<std::string, std::string, std::less<>> texts = {
        {"VmS_BMC_TheFileYouSpecifiedAlreadyExists:1", "File Already Exists"},
        {"VmS_BMC_TheFileYouSpecifiedAlreadyExists:2",
         "already exists. Would you like to overwrite it or append to it?"},
        {"VmS_BMC_Overwrite", "Overwrite"},
        {"VmS_BMC_Append", "Append"},
        {"VmS_BMC_Cancel", "Cancel"},
    };
    return texts;
}

std::string withFallback(const std::string& looked, std::string_view prefix, std::string_view key,
                         const std::map<std::string, std::string, std::less<>>& table) {
    if (looked.compare(0, prefix.size(), prefix) != 0) return looked;
    auto it = table.find(key);
    return it == table.end() ? looked : it->second;
}

}  // namespace

std::string auxLogText(std::string_view unit, std::string_view key) {
    return withFallback(GetLOGCaption(unit, key), "LOG::", key, builtInTexts());
}

std::string auxLogPiece(std::string_view unit, std::string_view key, int n) {
    return auxLogText(unit, std::string(key) + ":" + std::to_string(n));
}

std::string auxMsgText(std::string_view unit, std::string_view key) {
    return withFallback(GetMSGCaption(unit, key), "MSG::", key, builtInMessages());
}

std::string auxBmcText(std::string_view unit, std::string_view key) {
    return withFallback(GetBMCCaption(unit, key), "BMC::", key, builtInDialogTexts());
}

}  // namespace kx
