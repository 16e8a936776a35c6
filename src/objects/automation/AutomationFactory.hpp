#pragma once
// How other programs reach the automation object: the start-up switches of
// an automation server and the registration of the automation class in the
// settings store that stands in for the system's class registry. The class
// is registered under "Software\Classes" of the user's store (the switches
// ending in PERUSER) or of the machine-wide store, with a versioned program
// identifier and an application identifier.
#include <string>
#include <vector>

namespace kx {

namespace platform {
class Settings;
}

// What the command line asks of the automation server.
enum class TAutomationStartMode { None, Server, Register, Unregister };

struct TAutomationSwitches {
    TAutomationStartMode mode = TAutomationStartMode::None;
    // Registration for the current user only.
    bool perUser = false;
};

// Reads the switches ("-" or "/" and the word, any case): REGSERVER,
// UNREGSERVER, REGSERVERPERUSER and UNREGSERVERPERUSER register or
// unregister (and the program then ends); EMBEDDING or AUTOMATION start an
// automation server. A registration switch wins over the server switches.
TAutomationSwitches ParseAutomationSwitches(const std::vector<std::string>& args);

class TTandrilObjectFactory {
  public:
    static const char* const kClassId;
    static const char* const kAppId;
    static const char* const kDescription;
    // "Kexon.CorvaneAuto" and the versioned "Kexon.CorvaneAuto.21".
    static std::string ProgId();
    static std::string VersionedProgId();

    // Writes (or removes) the class registration under "Software\Classes"
    // of the store; `serverCommand` is the command line that starts the
    // server. Raises kx::Exception (kx::EWriteError) when the store cannot
    // be written.
    static void UpdateRegistry(platform::Settings& store, bool doRegister,
                               const std::string& serverCommand);
};

// The application-identifier values of the registration.
void RegisterTandrilAppID(platform::Settings& store, bool doRegister);

// Carries out a registration switch on the store it names (the user's or
// the machine's); false with the reason when the store could not be
// written. Does nothing and answers true for the other modes.
bool ApplyAutomationRegistration(const TAutomationSwitches& switches,
                                 const std::string& serverCommand, std::string& error);

}  // namespace kx
