// Which of the framework's static service pointers are set, as one text
// ("localizer log ... packageManager"), so a failed check shows them all.
#pragma once

#include "korvo/FileSystem.h"
#include "korvo/KeyboardManager.h"
#include "korvo/Log.h"
#include "korvo/Mutex.h"
#include "korvo/PackageManager.h"
#include "korvo/ProcessManager.h"
#include "korvo/StreamManager.h"
#include "korvo/StringLocalizer.h"
#include "korvo/System.h"
#include "korvo/Timer.h"
#include "korvo/ValueStoreManager.h"

#include <string>

namespace testsupport {

inline std::string setGlobalPointers()
{
    std::string set;
    const auto note = [&set](bool isSet, const char* name) {
        if (isSet)
            set += std::string(set.empty() ? "" : " ") + name;
    };
    note(static_cast<bool>(korvo::IStringLocalizer::global), "localizer");
    note(static_cast<bool>(korvo::ILogManager::global), "log");
    note(static_cast<bool>(korvo::IStreamManager::global), "streams");
    note(static_cast<bool>(korvo::IFileSystemManager::global), "fileSystems");
    note(static_cast<bool>(korvo::IProcessManager::global), "processes");
    note(static_cast<bool>(korvo::IValueStoreManager::global), "valueStores");
    note(static_cast<bool>(korvo::IMutexFactory::global), "mutexFactory");
    note(static_cast<bool>(korvo::ISystem::global), "system");
    note(static_cast<bool>(korvo::ITimerManager::global), "timerManager");
    note(static_cast<bool>(korvo::IKeyboardManager::global), "keyboard");
    note(static_cast<bool>(korvo::IPackageManager::global), "packageManager");
    return set;
}

}
