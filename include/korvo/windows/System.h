// CSystem: the program's one system service. Runs the main loop and the work
// pass (driven by a window timer), queues actions for the main thread, calls
// idle handlers, keeps sub systems, and answers the clock and path questions.
// Made on the main thread after the global mutex factory exists.
#pragma once

#include "korvo/Mutex.h"
#include "korvo/P.h"
#include "korvo/PartitionedBucket.h"
#include "korvo/String.h"
#include "korvo/WorkerManager.h"
#include "korvo/windows/MessageWindow.h"
#include "korvo/windows/Win32System.h"
#include "korvo/windows/WindowTimer.h"
#include "winapi/secur32.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

namespace korvo::win32 {

class CSystem : public CWorkerManager, public IWin32System, public CWindowTimer::ITimerListener {
public:
    // The private message that wakes the loop after an exit request.
    static constexpr UINT exitRequestMessage = 0x54D;

    CSystem();
    ~CSystem() override;
    CSystem(const CSystem&) = delete;
    CSystem& operator=(const CSystem&) = delete;

    // ISystem
    uint32_t getProcessId() override;
    String getOSName() override;
    void getMemoryInfo(SMemoryInfo& info) override;
    int32_t getProcessorCount() override;
    CCallbackRecord*& getIdleHandlers() override;
    void shellOpen(const IURI* uri) override;
    void addSubSystem(const String& typeKey, P<IBase> subSystem) override;
    bool removeSubSystem(const String& typeKey, IBase* subSystem) override;
    P<IBase> getSubSystem(const String& typeKey) override;
    P<IBase> findSubSystem(const String& typeKey) override;
    P<IEnum> getSubSystems(const String& typeKey) override;
    P<IURI> getApplicationURI() override;
    P<IURI> getLocalAppDataFolder() override;
    P<IURI> getDesktopFolder() override;
    String getUserName() override;
    P<IURI> getUserFolder(int32_t kind) override;
    P<IURI> getWindowsFolder() override;
    P<IURI> getTempFolder() override;
    P<IURI> createTempFile(const String& prefix, const String& suffix) override;
    P<IURI> createUniqueFile(const IURI* folder, const String& prefix, const String& suffix) override;
    P<IURI> createTempFolder(const String& prefix, const String& suffix) override;
    P<IURI> createUniqueFolder(const IURI* folder, const String& prefix, const String& suffix) override;
    String getLineSeparator() override;
    bool fileExists(const IURI* uri) override;
    bool folderExists(const IURI* uri) override;
    int64_t getFileSize(const IURI* uri) override;
    void moveFile(const IURI* source, const IURI* target, bool replace) override;
    void moveFolder(const IURI* source, const IURI* target, bool replace) override;
    void copyFile(const IURI* source, const IURI* target, bool replace) override;
    bool deleteFile(const IURI* uri) override;
    bool recycleFile(const IURI* uri) override;
    bool deleteFolder(const IURI* uri) override;
    bool deleteFolderTree(const IURI* uri) override;
    bool recycleFolder(const IURI* uri) override;
    void createFolder(const IURI* uri, bool failIfExists) override;
    void run() override;
    void postAction(P<IAction> action) override;
    void sleep(int32_t milliseconds) override;
    void requestExit() override;
    bool isExitRequested() override;
    void setExitCode(int32_t exitCode) override;
    int32_t getExitCode() override;
    int64_t getTimeMillis() override;
    int64_t getTime() override;
    void breakDownLocalTimeMillis(SDateTime& fields, int64_t timeMillis) override;
    void breakDownLocalTime(SDateTime& fields, int64_t time) override;
    void breakDownUtcTimeMillis(SDateTime& fields, int64_t timeMillis) override;
    void breakDownUtcTime(SDateTime& fields, int64_t time) override;
    int64_t getTimeZoneBias() override;
    int64_t getLocalTimeOffset(int64_t time) override;
    int64_t utcToLocal(int64_t time) override;
    int64_t localToUtc(int64_t time) override;
    String uriToNativePath(const IURI* uri, bool allowOtherSchemes) override;
    P<IURI> nativePathToURI(const String& path) override;

    // IWin32System
    uint32_t getDllVersion(const String& dllName) override;
    uint32_t getShell32Version() override;
    uint32_t getShlwapiVersion() override;
    uint32_t getComctl32Version() override;
    bool isShell32VersionAtLeast(uint32_t major, uint32_t minor) override;
    bool isShlwapiVersionAtLeast(uint32_t major, uint32_t minor) override;
    bool isComctl32VersionAtLeast(uint32_t major, uint32_t minor) override;
    ITEMIDLIST* splitItemIDList(const ITEMIDLIST* list, ITEMIDLIST** lastItem) override;
    void* bindToParentFolder(const ITEMIDLIST* list, const GUID& interfaceId, ITEMIDLIST** lastItem) override;
    void* bindToObject(const ITEMIDLIST* list, const GUID& interfaceId) override;
    void* getUIObjectOf(const ITEMIDLIST* list, const GUID& interfaceId, HWND window) override;
    ITEMIDLIST* getLinkTarget(const ITEMIDLIST* list, bool copyWhenNoLink) override;
    void* getDesktopShellFolder() override;
    String getPathFromItemIDList(const ITEMIDLIST* list, bool followLink) override;
    P<IURI> getURIFromItemIDList(const ITEMIDLIST* list, bool followLink) override;
    ITEMIDLIST* copyItemIDList(const ITEMIDLIST* list) override;
    int32_t freeShellMemory(void* block) override;
    void* allocShellMemory(size_t byteCount) override;
    bool isNT() override;
    bool isWin98OrLater() override;
    bool isWinMeOrLater() override;
    bool isWin2000OrLater() override;
    bool isWinXPOrLater() override;
    bool isVistaOrLater() override;
    int64_t fileTimeToTime(const FILETIME& fileTime) override;
    void timeToFileTime(int64_t time, FILETIME& fileTime) override;
    P<IURI> getSpecialFolder(int32_t csidl) override;

    // The worker faces, under the lock; work is the system's work pass.
    void work() override;
    int64_t getLastWorkTime() override;
    int32_t getWorkInterval() override;
    void addWorkerManager(IWorkerManager* manager) override;
    bool removeWorkerManager(IWorkerManager* manager) override;
    void addWorker(IWorker* worker) override;
    void addOwnedWorker(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    // Also sets the work timer's interval.
    void updateWorkInterval(IWorker* worker) override;

    void onTimer(CWindowTimer* timer) override;

    // The work timer's interval for a worker interval: 100 ms for 0, at
    // least 20 ms otherwise.
    static int32_t timerIntervalFor(int32_t workInterval);

    // The work timer, for those that watch its interval.
    const P<CWindowTimer>& getWorkTimer() const { return workTimer; }

private:
    void startClock();
    void setTimerInterval();
    void callIdleHandlers();
    P<IURI> findApplicationURI();

    P<CMessageWindow> messageWindow;
    P<CWindowTimer> workTimer;
    // Millisecond clock: guarded by clockMutex, as any thread may read it.
    std::mutex clockMutex;
    int64_t timeBase = 0;
    uint32_t lastTickCount = 0;
    P<IMutex> lock;
    P<CPartitionedBucket> subSystems;
    bool exitRequested = false;
    int32_t exitCode = 0;
    // First in, first out.
    std::deque<P<IAction>> actionQueue;
    P<IURI> applicationURI;
    String lineSeparator;
    CCallbackRecord* idleHandlers = nullptr;
    int64_t lastWorkTime = 0;

    // ---- Time zones and system information ----
public:
    // The zone arithmetic used when the zone conversion functions are
    // missing or refuse: the record's biases and daylight-saving rule, at
    // millisecond precision. Throws CInvalidArgError outside 1601 to 30827.
    static int64_t utcToLocalByZoneRule(const TIME_ZONE_INFORMATION& zone, int64_t time);
    static int64_t localToUtcByZoneRule(const TIME_ZONE_INFORMATION& zone, int64_t time);
    // -1, 0 or 1 as the time lies before, on or after the rule's transition
    // in the time's year.
    static int32_t compareWithZoneRule(const SYSTEMTIME& time, const SYSTEMTIME& rule);
    // The Windows name of a version record, for when the layer knows no
    // operating system name.
    static String osNameFromVersion(const OSVERSIONINFOW& version);

private:
    using TzSpecificLocalTimeToSystemTimeFunction = decltype(&::TzSpecificLocalTimeToSystemTime);
    using SystemTimeToTzSpecificLocalTimeFunction = decltype(&::SystemTimeToTzSpecificLocalTime);
    using GetUserNameExWFunction = decltype(&::GetUserNameExW);
    // Looked up when the system is made; each may be null.
    struct SPlatformFunctions {
        TzSpecificLocalTimeToSystemTimeFunction tzSpecificLocalTimeToSystemTime = nullptr;
        SystemTimeToTzSpecificLocalTimeFunction systemTimeToTzSpecificLocalTime = nullptr;
        GetUserNameExWFunction getUserNameExW = nullptr;
    };
    static SPlatformFunctions lookUpPlatformFunctions();
    uint32_t cachedDllVersion(std::atomic<uint32_t>& cache, const char16_t* dllName);

    const SPlatformFunctions platformFunctions = lookUpPlatformFunctions();
    // (major << 16) | minor; all bits set until first asked.
    std::atomic<uint32_t> shell32Version{0xFFFFFFFFu};
    std::atomic<uint32_t> shlwapiVersion{0xFFFFFFFFu};
    std::atomic<uint32_t> comctl32Version{0xFFFFFFFFu};
};

}
