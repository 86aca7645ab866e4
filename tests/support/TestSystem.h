// A system service for tests: a clock the test sets, break-downs in UTC (the
// double's local zone is UTC), the line separator "\r\n" and the conversion
// between file URIs and POSIX paths. Every other operation throws
// CMethodNotImplementedError.
//
// Install it as ISystem::global with the ScopedGlobalSystem guard, which puts
// the previous service back.
#pragma once

#include "korvo/CURI.h"
#include "korvo/Errors.h"
#include "korvo/Object.h"
#include "korvo/System.h"

#include <cstdint>
#include <utility>

namespace testsupport {

class CTestSystem : public korvo::CObject, public korvo::ISystem {
public:
    // Sets both clocks: getTime answers the same instant in microseconds.
    void setTimeMillis(int64_t timeMillis) { m_timeMillis = timeMillis; }

    int64_t getTimeMillis() override { return m_timeMillis; }
    int64_t getTime() override { return m_timeMillis * 1000; }
    void breakDownLocalTimeMillis(korvo::SDateTime& fields, int64_t timeMillis) override
    {
        breakDownUtcTime(fields, timeMillis * 1000);
    }
    void breakDownLocalTime(korvo::SDateTime& fields, int64_t time) override { breakDownUtcTime(fields, time); }
    void breakDownUtcTimeMillis(korvo::SDateTime& fields, int64_t timeMillis) override
    {
        breakDownUtcTime(fields, timeMillis * 1000);
    }
    void breakDownUtcTime(korvo::SDateTime& fields, int64_t time) override
    {
        constexpr int64_t microsPerDay = int64_t{86400} * 1000 * 1000;
        int64_t days = time / microsPerDay;
        int64_t rest = time % microsPerDay;
        if (rest < 0) {
            rest += microsPerDay;
            --days;
        }
        // 1900-01-01 was a Monday.
        fields.dayOfWeek = static_cast<int32_t>(((days % 7) + 8) % 7);
        civilFromDays(days - daysFrom1900To1970, fields);
        fields.microsecond = static_cast<int32_t>(rest % 1000);
        rest /= 1000;
        fields.millisecond = static_cast<int32_t>(rest % 1000);
        rest /= 1000;
        fields.second = static_cast<int32_t>(rest % 60);
        rest /= 60;
        fields.minute = static_cast<int32_t>(rest % 60);
        fields.hour = static_cast<int32_t>(rest / 60);
        fields.zoneBias = 0;
        fields.utcOffset = 0;
    }

    korvo::String getLineSeparator() override { return korvo::String("\r\n"); }

    korvo::String uriToNativePath(const korvo::IURI* uri, bool allowOtherSchemes) override
    {
        if (!uri || uri->isEmpty())
            return korvo::String::emptyUTF8();
        if (!uri->hasScheme("file"))
            return allowOtherSchemes ? uri->getText() : korvo::String::emptyUTF8();
        if (uri->hasHost() && !uri->getHost().isEmpty())
            return korvo::concat(korvo::concat(korvo::String("//"), uri->getHost()), uri->getPath());
        return uri->getPath();
    }
    korvo::P<korvo::IURI> nativePathToURI(const korvo::String& path) override
    {
        if (path.length() > 0 && path->charAt(0) == '/')
            return korvo::adopt<korvo::IURI>(new korvo::CURI("file", path, korvo::String::emptyUTF8(),
                                                             korvo::String(), korvo::String(), korvo::String(),
                                                             korvo::String()));
        return korvo::makeURI(path);
    }

    // Not provided by the double.
    uint32_t getProcessId() override { notImplemented("getProcessId"); }
    korvo::String getOSName() override { notImplemented("getOSName"); }
    void getMemoryInfo(korvo::SMemoryInfo&) override { notImplemented("getMemoryInfo"); }
    int32_t getProcessorCount() override { notImplemented("getProcessorCount"); }
    korvo::CCallbackRecord*& getIdleHandlers() override { notImplemented("getIdleHandlers"); }
    void shellOpen(const korvo::IURI*) override { notImplemented("shellOpen"); }
    void addSubSystem(const korvo::String&, korvo::P<korvo::IBase>) override { notImplemented("addSubSystem"); }
    bool removeSubSystem(const korvo::String&, korvo::IBase*) override { notImplemented("removeSubSystem"); }
    korvo::P<korvo::IBase> getSubSystem(const korvo::String&) override { notImplemented("getSubSystem"); }
    korvo::P<korvo::IBase> findSubSystem(const korvo::String&) override { notImplemented("findSubSystem"); }
    korvo::P<korvo::IEnum> getSubSystems(const korvo::String&) override { notImplemented("getSubSystems"); }
    korvo::P<korvo::IURI> getApplicationURI() override { notImplemented("getApplicationURI"); }
    korvo::P<korvo::IURI> getLocalAppDataFolder() override { notImplemented("getLocalAppDataFolder"); }
    korvo::P<korvo::IURI> getDesktopFolder() override { notImplemented("getDesktopFolder"); }
    korvo::String getUserName() override { notImplemented("getUserName"); }
    korvo::P<korvo::IURI> getUserFolder(int32_t) override { notImplemented("getUserFolder"); }
    korvo::P<korvo::IURI> getWindowsFolder() override { notImplemented("getWindowsFolder"); }
    korvo::P<korvo::IURI> getTempFolder() override { notImplemented("getTempFolder"); }
    korvo::P<korvo::IURI> createTempFile(const korvo::String&, const korvo::String&) override
    {
        notImplemented("createTempFile");
    }
    korvo::P<korvo::IURI> createUniqueFile(const korvo::IURI*, const korvo::String&, const korvo::String&) override
    {
        notImplemented("createUniqueFile");
    }
    korvo::P<korvo::IURI> createTempFolder(const korvo::String&, const korvo::String&) override
    {
        notImplemented("createTempFolder");
    }
    korvo::P<korvo::IURI> createUniqueFolder(const korvo::IURI*, const korvo::String&, const korvo::String&) override
    {
        notImplemented("createUniqueFolder");
    }
    bool fileExists(const korvo::IURI*) override { notImplemented("fileExists"); }
    bool folderExists(const korvo::IURI*) override { notImplemented("folderExists"); }
    int64_t getFileSize(const korvo::IURI*) override { notImplemented("getFileSize"); }
    void moveFile(const korvo::IURI*, const korvo::IURI*, bool) override { notImplemented("moveFile"); }
    void moveFolder(const korvo::IURI*, const korvo::IURI*, bool) override { notImplemented("moveFolder"); }
    void copyFile(const korvo::IURI*, const korvo::IURI*, bool) override { notImplemented("copyFile"); }
    bool deleteFile(const korvo::IURI*) override { notImplemented("deleteFile"); }
    bool recycleFile(const korvo::IURI*) override { notImplemented("recycleFile"); }
    bool deleteFolder(const korvo::IURI*) override { notImplemented("deleteFolder"); }
    bool deleteFolderTree(const korvo::IURI*) override { notImplemented("deleteFolderTree"); }
    bool recycleFolder(const korvo::IURI*) override { notImplemented("recycleFolder"); }
    void createFolder(const korvo::IURI*, bool) override { notImplemented("createFolder"); }
    void run() override { notImplemented("run"); }
    void postAction(korvo::P<korvo::IAction>) override { notImplemented("postAction"); }
    void sleep(int32_t) override { notImplemented("sleep"); }
    void requestExit() override { notImplemented("requestExit"); }
    bool isExitRequested() override { notImplemented("isExitRequested"); }
    void setExitCode(int32_t) override { notImplemented("setExitCode"); }
    int32_t getExitCode() override { notImplemented("getExitCode"); }
    int64_t getTimeZoneBias() override { notImplemented("getTimeZoneBias"); }
    int64_t getLocalTimeOffset(int64_t) override { notImplemented("getLocalTimeOffset"); }
    int64_t utcToLocal(int64_t) override { notImplemented("utcToLocal"); }
    int64_t localToUtc(int64_t) override { notImplemented("localToUtc"); }

    void addWorker(korvo::IWorker*) override { notImplemented("addWorker"); }
    void addOwnedWorker(korvo::IWorker*) override { notImplemented("addOwnedWorker"); }
    void removeWorker(korvo::IWorker*) override { notImplemented("removeWorker"); }
    void updateWorkInterval(korvo::IWorker*) override { notImplemented("updateWorkInterval"); }
    void work() override { notImplemented("work"); }
    int64_t getLastWorkTime() override { notImplemented("getLastWorkTime"); }
    int32_t getWorkInterval() override { notImplemented("getWorkInterval"); }
    void addWorkerManager(korvo::IWorkerManager*) override { notImplemented("addWorkerManager"); }
    bool removeWorkerManager(korvo::IWorkerManager*) override { notImplemented("removeWorkerManager"); }

private:
    static constexpr int64_t daysFrom1900To1970 = 25567;

    [[noreturn]] static void notImplemented(const char* name) { throw korvo::CMethodNotImplementedError(name); }

    // Days since 1970-01-01 to year, month and day (proleptic Gregorian).
    static void civilFromDays(int64_t days, korvo::SDateTime& fields)
    {
        days += 719468;
        const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
        const int64_t dayOfEra = days - era * 146097;
        const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
        const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
        fields.year = static_cast<int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
        fields.month = static_cast<int32_t>(month);
        fields.day = static_cast<int32_t>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    }

    int64_t m_timeMillis = 0;
};

// Installs a system service as ISystem::global for its own lifetime.
class ScopedGlobalSystem {
public:
    explicit ScopedGlobalSystem(korvo::P<korvo::ISystem> system) : m_previous(std::move(korvo::ISystem::global))
    {
        korvo::ISystem::global = std::move(system);
    }
    ~ScopedGlobalSystem() { korvo::ISystem::global = std::move(m_previous); }
    ScopedGlobalSystem(const ScopedGlobalSystem&) = delete;
    ScopedGlobalSystem& operator=(const ScopedGlobalSystem&) = delete;

private:
    korvo::P<korvo::ISystem> m_previous;
};

}
