// Picture tools for the thumbnail loader's tests: each thumbnail read is
// noted by file name and then waits at a gate until the test lets it pass,
// so a test knows which picture the worker holds and in what order the
// worker read them. Reads of files named "throws-*" throw (see
// loadThumbnail); every other read gives a 2 x 1 picture. The tools note
// the priority of the thread that made them and when they were released.
#pragma once

#include "lumivex/image/ImageTools.h"

#include "korvo/Errors.h"
#include "korvo/Object.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"
#include "support/StringText.h"
#include "winapi/kernel32.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace thumbnailtest {

// What the test and the worker share; it outlives the tools.
class CGate {
public:
    // Waits (at most 30 s) until `count` reads have started; false on time-out.
    bool waitForReads(size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_reads.size() >= count; });
    }
    // Lets `count` more reads pass.
    void pass(int32_t count)
    {
        {
            std::lock_guard lock(m_mutex);
            m_passes += count;
        }
        m_changed.notify_all();
    }
    void openForGood() { pass(1 << 20); }
    std::vector<std::string> reads()
    {
        std::lock_guard lock(m_mutex);
        return m_reads;
    }
    int32_t finishedReads()
    {
        std::lock_guard lock(m_mutex);
        return m_finished;
    }
    bool toolsReleased()
    {
        std::lock_guard lock(m_mutex);
        return m_toolsReleased;
    }
    int workerPriority()
    {
        std::lock_guard lock(m_mutex);
        return m_workerPriority;
    }

    // The worker's side.
    void enter(const std::string& name)
    {
        std::unique_lock lock(m_mutex);
        m_reads.push_back(name);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_passes > 0; });
        --m_passes;
    }
    void leave()
    {
        std::lock_guard lock(m_mutex);
        ++m_finished;
    }
    void noteToolsMade()
    {
        std::lock_guard lock(m_mutex);
        m_workerPriority = GetThreadPriority(GetCurrentThread());
    }
    void noteToolsReleased()
    {
        std::lock_guard lock(m_mutex);
        m_toolsReleased = true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_reads;
    int32_t m_passes = 0;
    int32_t m_finished = 0;
    bool m_toolsReleased = false;
    int m_workerPriority = THREAD_PRIORITY_ERROR_RETURN;
};

class CGatedImageTools : public korvo::CObject, public lvx::IImageTools {
public:
    explicit CGatedImageTools(std::shared_ptr<CGate> gate) : m_gate(std::move(gate)) { m_gate->noteToolsMade(); }
    ~CGatedImageTools() override { m_gate->noteToolsReleased(); }

    // "throws-memory*" throws std::bad_alloc, "throws-stream*" the
    // framework's end-of-stream error, "throws-other*" an int.
    korvo::P<korvo::gui::IImage> loadThumbnail(const korvo::IURI& file, int32_t) override
    {
        const std::string name = testsupport::utf8(file.getFileName());
        m_gate->enter(name);
        struct SLeave {
            CGate& gate;
            ~SLeave() { gate.leave(); }
        } leave{*m_gate};
        if (name.starts_with("throws-memory"))
            throw std::bad_alloc();
        if (name.starts_with("throws-stream"))
            throw korvo::CEndOfStreamError(&file);
        if (name.starts_with("throws-other"))
            throw 42;
        return korvo::gui::newRGBAImage({2, 1}, *korvo::gui::newRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 0, 24));
    }

    bool isSupportedFile(const korvo::String&) override { return true; }
    korvo::P<korvo::gui::IImage> loadImage(const korvo::IURI&, int32_t*, bool* = nullptr) override
    {
        return nullptr;
    }
    void saveImage(korvo::gui::IImage&, const korvo::IURI&, int32_t, const korvo::IURI*) override {}
    void saveImageWith(korvo::gui::IImage&, const korvo::IURI&, int32_t, const korvo::IURI*,
                       const lvx::PictureFileFinish&) override
    {
    }
    void setJpegQuality(double) override {}
    korvo::P<korvo::gui::IImage> rotateImage(korvo::gui::IImage&, double) override { return nullptr; }
    bool rotateJpegLossless(const korvo::IURI&, double) override { return false; }
    korvo::P<korvo::IArray> getSupportedExtensions() override { return nullptr; }

private:
    std::shared_ptr<CGate> m_gate;
};

}
