// The built-in English texts of the log, message-box and dialog keys the
// program shows. A caption file beside the program overrides any of them;
// a program without one still shows readable texts instead of the keys.
//
// A key is unique across the units that use it, so the texts are filed by
// key alone. Texts with inserted values are filed as the pieces ":1", ":2",
// ... that their callers join.
#include <map>
#include <optional>
#include <string>

#include "core/captions/Captions.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

struct NoCaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return textutil::compareNoCase(a, b) < 0;
    }
};

using TextTable = std::map<std::string_view, std::string_view, NoCaseLess>;

const TextTable& logTexts() {
    static const TextTable texts = {
        // Auxiliary-file statement tokenizer.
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
        // Auxiliary-file block headers.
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
        // Auxiliary-file reader.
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
        // Script statements.
        {"VmS_Log_ScriptCommandsAborted", "Script commands aborted."},
        {"VmS_Log_UnknownScriptCommand", "Unknown script command "},
        {"VmS_Log_ScriptCommandNotValidForCompleteModelLoad",
         "Script command not allowed while a complete model is read from an auxiliary file: "},
        // Automation data interface.
        {"VmS_Log_Gettingparametersforsingleelement", "Getting parameters for single element"},
        {"VmS_Log_Gettingparametersformultipleelements",
         "Getting parameters for multiple elements"},
        {"VmS_Log_Numberoffields", "Number of fields: "},
        {"VmS_Log_Numberofobjects", "Number of objects: "},
        {"VmS_Log_LowBoundHighBound:1", "Low bound: "},
        {"VmS_Log_LowBoundHighBound:2", ", high bound: "},
        {"VmS_Log_StartingGetFieldList", "Starting GetFieldList"},
        {"VmS_Log_CreatedFieldList", "Created field list"},
        {"VmS_Log_CreatingOutputarray", "Creating output array [0.."},
        {"VmS_Log_FinishedGetFieldList", "Finished GetFieldList"},
        // Data model: creating objects from records.
        {"VmS_Log_RecordsCanNotBeCreatedInRunMode", "Records can not be created in run mode."},
        {"VmS_Log_Therequiredfieldscannotbeblank", "The required fields cannot be blank."},
        {"VmS_Log_Pastecanceledbyuser", "Paste canceled by user."},
        // Filters and conditions.
        {"VmS_Log_Filter", "Filter"},
        {"VmS_Log_Condition", "Condition "},
        {"VmS_Log_WarningInforobjecttypethefollowingerrorswerefound:1", "Warning: In "},
        {"VmS_Log_WarningInforobjecttypethefollowingerrorswerefound:2", " for object type "},
        {"VmS_Log_WarningInforobjecttypethefollowingerrorswerefound:3",
         " the following errors were found:"},
        {"VmS_Log_ConditionFiltersLoopBackToThisFilter",
         "Condition filters loop back to this filter."},
        {"VmS_Log_SomeOfTheConditionFiltersHaveErrors", "Some of the condition filters have errors."},
        {"VmS_Log_VariableStringNotSupportedFor:1", "Variable string "},
        {"VmS_Log_VariableStringNotSupportedFor:2", "Variable strings "},
        {"VmS_Log_VariableStringNotSupportedFor:3", " not supported for "},
        {"VmS_Log_WarningNotenoughdatainConditionSubdatalinefor",
         "Warning: Not enough data in Condition Subdata line for "},
        {"VmS_Log_FollowingLineskipped", "Following line skipped: "},
        {"VmS_Log_WarningInvalidobjecttypeinConditionSubdatalineforL:1",
         "Warning: Invalid field \""},
        {"VmS_Log_WarningInvalidobjecttypeinConditionSubdatalineforL:2",
         "\" in Condition Subdata line for "},
        {"VmS_Log_WarningInvalidobjecttypeinConditionSubdatalineforL:3", ". Line skipped."},
        {"VmS_Log_WarningInvalidconditiontypeinConditionSubdatalinef:1",
         "Warning: Invalid condition type \""},
        {"VmS_Log_WarningInvalidconditiontypeinConditionSubdatalinef:2",
         "\" in Condition Subdata line for "},
        {"VmS_Log_WarningInvalidconditiontypeinConditionSubdatalinef:3", ". Line skipped."},
        {"VmS_Log_WarningInvalidnumberinConditionSubdatalineforLines:1",
         "Warning: Invalid number \""},
        {"VmS_Log_WarningInvalidnumberinConditionSubdatalineforLines:2",
         "\" in Condition Subdata line for "},
        {"VmS_Log_WarningInvalidnumberinConditionSubdatalineforLines:3", ". Line skipped."},
        // Expressions.
        {"VmS_Log_ErrorDefiningVariablesInExpression", "Error defining variables in expression \""},
        {"VmS_Log_ErrorParsingExpression", "Error parsing expression \""},
        // Option subdata.
        {"VmS_Log_WarningInATCOptionssubdatathelinedoesnothaveenough:1", "Warning: In "},
        {"VmS_Log_WarningInATCOptionssubdatathelinedoesnothaveenough:2",
         " subdata, the line \""},
        {"VmS_Log_WarningInATCOptionssubdatathelinedoesnothaveenough:3",
         "\" does not have enough values and was skipped."},
        {"VmS_Log_WarningInATCOptionssubdatathelinehasaninvalidsynta:1", "Warning: In "},
        {"VmS_Log_WarningInATCOptionssubdatathelinehasaninvalidsynta:2",
         " subdata, the line \""},
        {"VmS_Log_WarningInATCOptionssubdatathelinehasaninvalidsynta:3",
         "\" has an invalid syntax and was skipped."},
        // Power-flow solution.
        {"VmS_Log_VarenforcementatappearstobeoscillatingTheunitwillb:1",
         "Var enforcement at "},
        {"VmS_Log_VarenforcementatappearstobeoscillatingTheunitwillb:2",
         " appears to be oscillating. The unit will be set off AVR control."},
        {"VmS_Log_Gensatbusbackingoffvarlimits:1", "Gens at bus "},
        {"VmS_Log_Gensatbusbackingoffvarlimits:2", " backing off var limits"},
        {"VmS_Log_TurningallgeneratorsoffAVRcontrolatbusbecauselined:1",
         "Turning all generators off AVR control at bus "},
        {"VmS_Log_TurningallgeneratorsoffAVRcontrolatbusbecauselined:2",
         " because line drop compensation cannot be enforced."},
        {"VmS_Log_ClosingoutputfileshaltrequestedClosingoutputfilesn:1",
         "Closing output files (halt requested)"},
        {"VmS_Log_ClosingoutputfileshaltrequestedClosingoutputfilesn:2", "Closing output files"},
    };
    return texts;
}

const TextTable& msgTexts() {
    static const TextTable texts = {
        // Auxiliary files.
        {"VmS_Msg_Thefollowingerroroccurredwhiletryingtoreadcustomau:1",
         "The following error occurred while trying to read the auxiliary file"},
        {"VmS_Msg_Thefollowingerroroccurredwhiletryingtoreadcustomau:2", " "},
        {"VmS_Msg_Thefollowingerroroccurredwhiletryingtoreadcustomau:3",
         "Data read before the error has been kept."},
        {"VmS_MSG_READAUXIOEXCEPTION", "The auxiliary file %s could not be read: %s"},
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
        // Data model: creating objects from records.
        {"VmS_Msg_ThedescribedbyisnotdefinedWouldyouliketocreateanew:1", "The "},
        {"VmS_Msg_ThedescribedbyisnotdefinedWouldyouliketocreateanew:2", " described by "},
        {"VmS_Msg_ThedescribedbyisnotdefinedWouldyouliketocreateanew:3", " is not defined."},
        {"VmS_Msg_ThedescribedbyisnotdefinedWouldyouliketocreateanew:4",
         "Would you like to create a new "},
        {"VmS_Msg_ThedescribedbyisnotdefinedWouldyouliketocreateanew:5", "?"},
        // Custom fields of data objects.
        {"VmS_Msg_InvalidcustomfloatingpointnumberEntryskipped:1",
         "Invalid custom floating point number"},
        {"VmS_Msg_InvalidcustomfloatingpointnumberEntryskipped:2", "Entry skipped."},
        {"VmS_Msg_InvalidcustomintegerEntryskipped:1", "Invalid custom integer"},
        {"VmS_Msg_InvalidcustomintegerEntryskipped:2", "Entry skipped."},
        // Model expressions.
        {"VmS_Msg_Amodelexpressionwiththenamealreadyexists:1", "A "},
        {"VmS_Msg_Amodelexpressionwiththenamealreadyexists:2", " with the name \""},
        {"VmS_Msg_Amodelexpressionwiththenamealreadyexists:3", "\" already exists."},
        // Bus entries: areas, zones and owners.
        {"VmS_Msg_AnareamusthaveanareanumbergreaterthanzeroTryagain",
         "An area must have an area number greater than zero.  Try again."},
        {"VmS_Msg_AzonemusthaveazonenumbergreaterthanzeroTryagain",
         "A zone must have a zone number greater than zero.  Try again."},
        {"VmS_Msg_AnareanameddoesnotexistTryagain:1", "An area named "},
        {"VmS_Msg_AnareanameddoesnotexistTryagain:2", " does not exist.  Try again."},
        {"VmS_Msg_AzonenameddoesnotexistTryagain:1", "A zone named "},
        {"VmS_Msg_AzonenameddoesnotexistTryagain:2", " does not exist.  Try again."},
        {"VmS_Msg_OwnernumberdoesnotexistWouldyouliketocreateanewown:1", "Owner number "},
        {"VmS_Msg_OwnernumberdoesnotexistWouldyouliketocreateanewown:2",
         " does not exist.  Would you like to create a new owner?"},
        {"VmS_Msg_OwnerdoesnotexistPleasecreatethisownerfirstorenter:1", "Owner "},
        {"VmS_Msg_OwnerdoesnotexistPleasecreatethisownerfirstorenter:2",
         " does not exist.  Please create this owner first or enter an owner number."},
        // Power-flow solution.
        {"VmS_Msg_ErrorSlackBusnotonAutomaticVoltageRegulationContro",
         "Error: Slack bus not on Automatic Voltage Regulation control."},
        // User name and password dialog.
        {"VmS_Msg_PasswordDoesNotMatch", "The password does not match its confirmation."},
        {"VmS_Msg_PasswordHasToBeCharactersLong:1", "The password has to be "},
        {"VmS_Msg_PasswordHasToBeCharactersLong:2", " characters long."},
        {"VmS_Msg_UserNameHasToBeCharactersLong:1", "The user name has to be "},
        {"VmS_Msg_UserNameHasToBeCharactersLong:2", " characters long."},
        // Message log.
        {"VmS_Msg_InvalidIntegerPleaseenteranothervalue",
         "Invalid integer. Please enter another value."},
        {"VmS_Msg_DefineTimeIntervalWriteLogToFileAfterEveryXSeconds:1", "Define Time Interval"},
        {"VmS_Msg_DefineTimeIntervalWriteLogToFileAfterEveryXSeconds:2",
         "Write log to file after every X seconds"},
        {"VmS_Msg_DefineWriteEveryXLinesWriteLogToFileAfterEveryXLin:1", "Define Write Every X Lines"},
        {"VmS_Msg_DefineWriteEveryXLinesWriteLogToFileAfterEveryXLin:2",
         "Write log to file after every X lines"},
        {"VmS_Msg_ChangeMaximumLinesPleaseenteravalueforthemaximumnu:1", "Change Maximum Lines"},
        {"VmS_Msg_ChangeMaximumLinesPleaseenteravalueforthemaximumnu:2",
         "Please enter a value for the maximum number of lines"},
        {"VmS_Msg_SearchstringFindDlgFindTextnotfoundInformation:1", "Search string not found."},
        {"VmS_Msg_SearchstringFindDlgFindTextnotfoundInformation:2", "Information"},
    };
    return texts;
}

const TextTable& bmcTexts() {
    static const TextTable texts = {
        {"VmS_BMC_TheFileYouSpecifiedAlreadyExists:1", "File Already Exists"},
        {"VmS_BMC_TheFileYouSpecifiedAlreadyExists:2",
         "already exists. Would you like to overwrite it or append to it?"},
        {"VmS_BMC_Overwrite", "Overwrite"},
        {"VmS_BMC_Append", "Append"},
        {"VmS_BMC_Cancel", "Cancel"},
    };
    return texts;
}

}  // namespace

std::optional<std::string_view> BuiltInCaptionText(TSGType list, std::string_view id) {
    const TextTable* table = nullptr;
    switch (list) {
        case TSGType::sgtLOG:
            table = &logTexts();
            break;
        case TSGType::sgtMSG:
            table = &msgTexts();
            break;
        case TSGType::sgtBMC:
            table = &bmcTexts();
            break;
        default:
            return std::nullopt;
    }
    // Keys are matched as the caption lists match them: without the
    // characters of code 32 or below around them and without regard to
    // ASCII letter case.
    while (!id.empty() && static_cast<unsigned char>(id.front()) <= 32)
        id.remove_prefix(1);
    while (!id.empty() && static_cast<unsigned char>(id.back()) <= 32)
        id.remove_suffix(1);
    auto it = table->find(id);
    if (it == table->end()) return std::nullopt;
    return it->second;
}

}  // namespace kx
