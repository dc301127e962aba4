#pragma once
// The changes KSRequestSetWLANConfig can make, one task class each: switch a band's radio or its network-name
// broadcast on or off, or write credentials onto the 2.4 GHz network. A task produces what goes under
// "parameters" of the "setWLANConfig" call. (The family shares this header.)
//
//   auto task = std::make_shared<KSRequestSetWLANConfigTaskToggle5ghzRadio>(true);
//   auto request = std::make_shared<KSRequestSetWLANConfig>(connector, task);
//
// Traps: flags go out as the texts "true"/"false". The credentials task answers no parameters (and the call is
// not sent) when the name, pass phrase or mode is empty; an empty WEP key is fine. Its pass phrase and WEP key
// are masked in log lines from the moment the task is made.
#include <optional>

#include "platform/foundation/JSON.h"
#include "requests/meshel/KSWLANConfigurationData.h"

namespace kestrune {

class KSRequestSetWLANConfigTask {
public:
    virtual ~KSRequestSetWLANConfigTask() = default;
    /// What goes under "parameters", or nullopt when the task cannot produce it.
    virtual std::optional<platform::JSON> generateParametersDict() const = 0;

protected:
    KSRequestSetWLANConfigTask() = default;  // the internal initialiser every task passes through
};

/// Base of the four on/off tasks.
class KSRequestSetWLANConfigToggleTask : public KSRequestSetWLANConfigTask {
public:
    explicit KSRequestSetWLANConfigToggleTask(bool activate) : activate_(activate) {}
    bool activate() const { return activate_; }

protected:
    const bool activate_;
};

class KSRequestSetWLANConfigTaskToggle24ghzSSIDBroadcast : public KSRequestSetWLANConfigToggleTask {
public:
    using KSRequestSetWLANConfigToggleTask::KSRequestSetWLANConfigToggleTask;
    std::optional<platform::JSON> generateParametersDict() const override;
};

class KSRequestSetWLANConfigTaskToggle5ghzSSIDBroadcast : public KSRequestSetWLANConfigToggleTask {
public:
    using KSRequestSetWLANConfigToggleTask::KSRequestSetWLANConfigToggleTask;
    std::optional<platform::JSON> generateParametersDict() const override;
};

class KSRequestSetWLANConfigTaskToggle24ghzRadio : public KSRequestSetWLANConfigToggleTask {
public:
    using KSRequestSetWLANConfigToggleTask::KSRequestSetWLANConfigToggleTask;
    std::optional<platform::JSON> generateParametersDict() const override;
};

class KSRequestSetWLANConfigTaskToggle5ghzRadio : public KSRequestSetWLANConfigToggleTask {
public:
    using KSRequestSetWLANConfigToggleTask::KSRequestSetWLANConfigToggleTask;
    std::optional<platform::JSON> generateParametersDict() const override;
};

class KSRequestSetWLANConfigTaskConfigure24ghzCredentials : public KSRequestSetWLANConfigTask {
public:
    explicit KSRequestSetWLANConfigTaskConfigure24ghzCredentials(const KSWLANConfigurationData& data);
    std::optional<platform::JSON> generateParametersDict() const override;

    const std::string& SSID() const { return SSID_; }
    const std::string& keyPassphrase() const { return keyPassphrase_; }
    const std::string& modeEnabled() const { return modeEnabled_; }
    const std::string& wepKey() const { return wepKey_; }

private:
    const std::string SSID_;
    const std::string keyPassphrase_;
    const std::string modeEnabled_;
    const std::string wepKey_;
};

}  // namespace kestrune
