// The system service: the program's engine (main loop, work pass, queued
// actions, idle callbacks, exit request, sub-system registry), its clocks and
// system facts, its paths and folders, and its file operations. The platform
// package makes the one system object and publishes it in ISystem::global.
//
// Times: framework time is a signed 64-bit count of microseconds since
// 1900-01-01 00:00 UTC; the millisecond clock counts milliseconds on the same
// epoch. Everything but the loop and the work pass may be called from any
// thread.
#pragma once

#include "korvo/Enumerations.h"
#include "korvo/IBase.h"
#include "korvo/P.h"
#include "korvo/String.h"
#include "korvo/URI.h"
#include "korvo/Workers.h"

#include <cstdint>

namespace korvo {

struct CCallbackRecord;

// A time broken down into calendar fields.
struct SDateTime {
    int32_t year = 0;
    int32_t month = 0; // 1-12
    int32_t day = 0; // 1-31
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;
    // The microseconds within the millisecond (0-999).
    int32_t microsecond = 0;
    // 0 for Sunday to 6 for Saturday.
    int32_t dayOfWeek = 0;
    // The zone's standard offset from UTC in microseconds; 0 for UTC.
    int64_t zoneBias = 0;
    // The offset added before the break-down (daylight saving included); 0
    // for UTC.
    int64_t utcOffset = 0;
};

// Byte counts of the machine's memory.
struct SMemoryInfo {
    uint64_t totalVirtual = 0;
    uint64_t availableVirtual = 0;
    uint64_t totalPhysical = 0;
    uint64_t availablePhysical = 0;
};

class ISystem : public virtual IWorkerManager, public virtual IWorker, public virtual IBase {
public:
    // System facts.
    virtual uint32_t getProcessId() = 0;
    virtual String getOSName() = 0;
    virtual void getMemoryInfo(SMemoryInfo& info) = 0;
    virtual int32_t getProcessorCount() = 0;

    // The idle callbacks, newest first; the caller edits the list with
    // addCallback and removeCallback. Meant for the main thread.
    virtual CCallbackRecord*& getIdleHandlers() = 0;

    // Opens the object with the desktop shell; failures are not reported.
    virtual void shellOpen(const IURI* uri) = 0;

    // Sub systems, registered under a type key; an object may stand more
    // than once.
    virtual void addSubSystem(const String& typeKey, P<IBase> subSystem) = 0;
    virtual bool removeSubSystem(const String& typeKey, IBase* subSystem) = 0;
    // The first object of the key; throws CNoSuchObjectError without one.
    virtual P<IBase> getSubSystem(const String& typeKey) = 0;
    // The first object of the key, or null.
    virtual P<IBase> findSubSystem(const String& typeKey) = 0;
    virtual P<IEnum> getSubSystems(const String& typeKey) = 0;

    // Folders; null where a folder cannot be found.
    virtual P<IURI> getApplicationURI() = 0;
    virtual P<IURI> getLocalAppDataFolder() = 0;
    virtual P<IURI> getDesktopFolder() = 0;
    virtual String getUserName() = 0;
    virtual P<IURI> getUserFolder(int32_t kind) = 0;
    virtual P<IURI> getWindowsFolder() = 0;
    virtual P<IURI> getTempFolder() = 0;

    // New empty files and folders with unique names.
    virtual P<IURI> createTempFile(const String& prefix, const String& suffix) = 0;
    virtual P<IURI> createUniqueFile(const IURI* folder, const String& prefix, const String& suffix) = 0;
    virtual P<IURI> createTempFolder(const String& prefix, const String& suffix) = 0;
    virtual P<IURI> createUniqueFolder(const IURI* folder, const String& prefix, const String& suffix) = 0;

    // "\r\n".
    virtual String getLineSeparator() = 0;

    // File operations. The delete forms answer false when there was nothing
    // to delete.
    virtual bool fileExists(const IURI* uri) = 0;
    virtual bool folderExists(const IURI* uri) = 0;
    virtual int64_t getFileSize(const IURI* uri) = 0;
    virtual void moveFile(const IURI* source, const IURI* target, bool replace) = 0;
    virtual void moveFolder(const IURI* source, const IURI* target, bool replace) = 0;
    virtual void copyFile(const IURI* source, const IURI* target, bool replace) = 0;
    virtual bool deleteFile(const IURI* uri) = 0;
    virtual bool recycleFile(const IURI* uri) = 0;
    virtual bool deleteFolder(const IURI* uri) = 0;
    virtual bool deleteFolderTree(const IURI* uri) = 0;
    virtual bool recycleFolder(const IURI* uri) = 0;
    virtual void createFolder(const IURI* uri, bool failIfExists) = 0;

    // The main loop; returns once the exit is requested.
    virtual void run() = 0;
    // Queues the action (one reference) to run on the main thread in a later
    // work pass.
    virtual void postAction(P<IAction> action) = 0;
    virtual void sleep(int32_t milliseconds) = 0;
    virtual void requestExit() = 0;
    virtual bool isExitRequested() = 0;
    virtual void setExitCode(int32_t exitCode) = 0;
    virtual int32_t getExitCode() = 0;

    // Clocks and time conversions.
    virtual int64_t getTimeMillis() = 0;
    virtual int64_t getTime() = 0;
    virtual void breakDownLocalTimeMillis(SDateTime& fields, int64_t timeMillis) = 0;
    virtual void breakDownLocalTime(SDateTime& fields, int64_t time) = 0;
    virtual void breakDownUtcTimeMillis(SDateTime& fields, int64_t timeMillis) = 0;
    virtual void breakDownUtcTime(SDateTime& fields, int64_t time) = 0;
    // The zone's standard offset in microseconds, positive east of Greenwich.
    virtual int64_t getTimeZoneBias() = 0;
    virtual int64_t getLocalTimeOffset(int64_t time) = 0;
    virtual int64_t utcToLocal(int64_t time) = 0;
    virtual int64_t localToUtc(int64_t time) = 0;

    // Native paths. A URI that is not a file URI gives its text when other
    // schemes are allowed, else the empty string.
    virtual String uriToNativePath(const IURI* uri, bool allowOtherSchemes) = 0;
    virtual P<IURI> nativePathToURI(const String& path) = 0;

    // Set while the platform package provides the service; null otherwise.
    static P<ISystem> global;
    // The name under which packages require and release the global.
    static constexpr const char* globalName = "korvo::ISystem::global";
};

// ISystem::global, held for the caller; CError while it is null.
P<ISystem> requireSystem();

// uriToNativePath and nativePathToURI of ISystem::global. Throw CError while
// it is null.
String uriToNativePath(const IURI* uri, bool allowOtherSchemes);
P<IURI> nativePathToURI(const String& path);

}
