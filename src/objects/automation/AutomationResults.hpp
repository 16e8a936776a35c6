#pragma once
// The dynamics results behind the automation method TSGetResults: a request
// for the stored results of one transient contingency (a list of plots or
// object fields and a time window) is packed into a TTSResultsInputParams,
// handed to whoever keeps the results (the automation host, standing for
// the main window's request 1186), and the answer is turned into a string
// array of column headers and a string array of values.
#include <memory>
#include <string>
#include <vector>

#include "objects/automation/AutomationVariant.hpp"

namespace kx {

class TVmFullMatrix;
class TVmGenericDataModel;

// The request and its answer. The receiver sets ErrorMessage (empty on
// success), TSResults (rows = time points, columns = the requested
// quantities) and Header (lines of comma-separated column headers).
struct TTSResultsInputParams {
    TTSResultsInputParams();
    ~TTSResultsInputParams();
    TTSResultsInputParams(const TTSResultsInputParams&) = delete;
    TTSResultsInputParams& operator=(const TTSResultsInputParams&) = delete;

    TVmGenericDataModel* theModel = nullptr;
    std::string ctgName;
    const std::vector<std::string>* plotAndObjFieldList = nullptr;
    double startTime = -1;
    double endTime = -1;
    std::string ErrorMessage;
    std::unique_ptr<TVmFullMatrix> TSResults;
    std::unique_ptr<std::vector<std::string>> Header;
};

// Whoever answers requests for results.
class ITSResultsReceiver {
  public:
    virtual ~ITSResultsReceiver() = default;
    virtual void TSResultsRequest(TTSResultsInputParams& params) = 0;
};

class TCustomTSDataInterface {
  public:
    // Times are texts in seconds ("." as decimal separator); a text that is
    // not a number, or a negative number, is stored as -1 (not given).
    TCustomTSDataInterface(TVmGenericDataModel* model, std::string ctgName,
                           TAutoVariant plotAndObjFieldArray, const std::string& startTimeStr,
                           const std::string& endTimeStr);

    std::string ctgName;
    TAutoVariant plotAndObjFieldArray;
    TVmGenericDataModel* theModel;
    double startTime;
    double endTime;
    std::vector<std::string> plotAndObjFieldList;
    bool valid = true;
    std::string ErrorMessage;

    // Asks the receiver for the results. False, with nothing changed, for an
    // empty contingency name. The out arrays are changed only when a matrix
    // came back: headers [0..lines-1, 0..widest-1], values
    // [0..rows-1, 0..columns-1] (both strings); a matrix without rows sets
    // "No data returned  " and leaves the values alone.
    bool GetTheTSResults(ITSResultsReceiver& receiver, TAutoVariant& headerArray,
                         TAutoVariant& valueArray);

    // A time argument as stored.
    static double timeFromText(const std::string& text);
};

}  // namespace kx
