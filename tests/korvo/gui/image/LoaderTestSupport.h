// What the tests of the loaders and registries share: files in memory served
// through the global stream manager, with temporary files for the
// resettable-stream emulator, and loaders that record what they are asked.
#pragma once

#include "korvo/Errors.h"
#include "korvo/Object.h"
#include "korvo/StreamManager.h"
#include "korvo/System.h"
#include "korvo/gui/image/AnimationLoader.h"
#include "korvo/gui/image/ImageAnimation.h"
#include "korvo/gui/image/ImageLoader.h"
#include "korvo/gui/image/RGBAImage.h"
#include "korvo/gui/image/RGBAPixelFormat.h"

#include "support/MemoryStreams.h"
#include "support/ScopedMutexFactory.h"
#include "support/StringText.h"
#include "support/TestSystem.h"

#include <optional>
#include <string>
#include <vector>

namespace loadertest {

// Makes temporary files in the memory factory.
class CMemoryTempSystem : public testsupport::CTestSystem {
public:
    korvo::P<korvo::IURI> createTempFile(const korvo::String&, const korvo::String&) override
    {
        return testsupport::uriOf("memory:/temp/" + std::to_string(++m_created));
    }
    bool deleteFile(const korvo::IURI*) override { return true; }

private:
    int m_created = 0;
};

// A stream manager serving "memory:" files and a system service for the
// emulator's temporary files, as the global ones for the life of the object.
class ScopedMemoryFiles {
public:
    ScopedMemoryFiles()
    {
        korvo::IStreamManager::global = korvo::adopt<korvo::IStreamManager>(new korvo::CStreamManager);
        korvo::IStreamManager::global->addStreamFactory(m_files);
        korvo::ISystem::global = korvo::adopt<korvo::ISystem>(new CMemoryTempSystem);
    }
    ~ScopedMemoryFiles()
    {
        korvo::ISystem::global = nullptr;
        korvo::IStreamManager::global = nullptr;
    }
    ScopedMemoryFiles(const ScopedMemoryFiles&) = delete;
    ScopedMemoryFiles& operator=(const ScopedMemoryFiles&) = delete;

    testsupport::CMemoryStreamFactory& files() { return *m_files; }
    korvo::P<korvo::IURI> uriOf(const std::string& name) const { return m_files->uriOf(name); }

private:
    testsupport::ScopedMutexFactory m_mutexFactory;
    korvo::P<testsupport::CMemoryStreamFactory> m_files = korvo::adopt(new testsupport::CMemoryStreamFactory);
};

// A 1 x 1 image whose single byte tells which loader made it.
inline korvo::P<korvo::gui::IImage> markedImage(uint8_t mark)
{
    const korvo::P<korvo::gui::CRGBAPixelFormat> format = korvo::gui::newRGBAPixelFormat(8, 8, 0, 0, 0, 0, 0, 0, 0);
    korvo::P<korvo::gui::IRGBAImage> image = korvo::gui::newRGBAImage({1, 1}, *format);
    image->getData()[0] = mark;
    return image;
}

inline uint8_t markOf(korvo::gui::IImage* image)
{
    return korvo::mustCast<korvo::gui::IRGBAImage>(image)->getData()[0];
}

// A loader of images and animations that writes each request to a shared
// log ("<name> stream" or "<name> <URI text>"), first reads its byte count
// from a stream and keeps those bytes, then answers: with an image (or a
// one-frame animation of it) marked with its mark, with null, or by throwing
// CError "<name> failed". It counts the requests for animations and keeps
// the flag of the last request.
class CRecordingLoader : public korvo::CObject,
                         public korvo::gui::IImageLoader,
                         public korvo::gui::IAnimationLoader {
public:
    enum class EAnswer { marked, none, error };

    CRecordingLoader(std::string name, std::vector<std::string>& log, EAnswer answer, uint8_t mark = 0,
                     int32_t bytesToRead = 0)
        : m_name(std::move(name))
        , m_log(log)
        , m_answer(answer)
        , m_mark(mark)
        , m_bytesToRead(bytesToRead)
    {
    }

    std::vector<uint8_t> bytesRead;
    korvo::IInStream* streamSeen = nullptr;
    int animationRequests = 0;
    bool lastFlag = false;

    korvo::P<korvo::gui::IImage> loadImage(korvo::IInStream* stream, const korvo::IValueList*, bool flag) override
    {
        lastFlag = flag;
        readFrom(stream);
        return answer();
    }
    korvo::P<korvo::gui::IImage> loadImage(korvo::IURI* uri, const korvo::IValueList*, bool flag) override
    {
        lastFlag = flag;
        m_log.push_back(m_name + " " + testsupport::textOf(uri));
        return answer();
    }
    korvo::P<korvo::gui::IImage> mustLoadImage(korvo::IInStream* stream, const korvo::IValueList* options,
                                               bool flag) override
    {
        return orError(loadImage(stream, options, flag));
    }
    korvo::P<korvo::gui::IImage> mustLoadImage(korvo::IURI* uri, const korvo::IValueList* options,
                                               bool flag) override
    {
        return orError(loadImage(uri, options, flag));
    }

    korvo::P<korvo::gui::IAnimation> loadAnimation(korvo::IInStream* stream, const korvo::IValueList* options,
                                                   bool flag) override
    {
        ++animationRequests;
        return animationOf(loadImage(stream, options, flag));
    }
    korvo::P<korvo::gui::IAnimation> loadAnimation(korvo::IURI* uri, const korvo::IValueList* options,
                                                   bool flag) override
    {
        ++animationRequests;
        return animationOf(loadImage(uri, options, flag));
    }
    korvo::P<korvo::gui::IAnimation> mustLoadAnimation(korvo::IInStream* stream, const korvo::IValueList* options,
                                                       bool flag) override
    {
        return orError(loadAnimation(stream, options, flag));
    }
    korvo::P<korvo::gui::IAnimation> mustLoadAnimation(korvo::IURI* uri, const korvo::IValueList* options,
                                                       bool flag) override
    {
        return orError(loadAnimation(uri, options, flag));
    }

private:
    void readFrom(korvo::IInStream* stream)
    {
        m_log.push_back(m_name + " stream");
        streamSeen = stream;
        bytesRead.assign(static_cast<size_t>(m_bytesToRead), 0);
        bytesRead.resize(static_cast<size_t>(stream->read(bytesRead.data(), m_bytesToRead)));
    }
    korvo::P<korvo::gui::IImage> answer()
    {
        if (m_answer == EAnswer::error)
            throw korvo::CError(korvo::String::fromLatin1((m_name + " failed").c_str()));
        return m_answer == EAnswer::marked ? markedImage(m_mark) : nullptr;
    }
    static korvo::P<korvo::gui::IAnimation> animationOf(korvo::P<korvo::gui::IImage> image)
    {
        if (!image)
            return nullptr;
        return korvo::adopt<korvo::gui::IAnimation>(new korvo::gui::CImageAnimation(std::move(image)));
    }
    template <class T>
    static korvo::P<T> orError(korvo::P<T> result)
    {
        if (!result)
            throw korvo::CFileFormatNotSupportedError();
        return result;
    }

    std::string m_name;
    std::vector<std::string>& m_log;
    EAnswer m_answer;
    uint8_t m_mark;
    int32_t m_bytesToRead;
};

}
