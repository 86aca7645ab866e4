#include "GUIBuilderTestSupport.h"

#include "korvo/StreamManager.h"
#include "korvo/Streams.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvo;
using namespace korvo::gui;
using namespace guibuildertest;
using testsupport::utf8;

namespace {

// An input stream that does not know its size and hands out a few bytes
// per read, as pipes and network streams may.
class CTrickleInStream : public CObject, public IInStream {
public:
    explicit CTrickleInStream(P<IInStream> inner) : m_inner(std::move(inner)) {}

    int64_t getPosition() override { return m_inner->getPosition(); }
    int64_t getSize() override { return -1; }
    bool isClosed() override { return m_inner->isClosed(); }
    void close() override { m_inner->close(); }
    P<IURI> getURI() override { return m_inner->getURI(); }
    void readFully(uint8_t* buffer, int32_t count) override { m_inner->readFully(buffer, count); }
    int32_t read(uint8_t* buffer, int32_t count) override { return m_inner->read(buffer, std::min(count, 5)); }
    int32_t readAvailable(uint8_t* buffer, int32_t count) override { return read(buffer, count); }
    void skipFully(int32_t count) override { m_inner->skipFully(count); }
    int32_t skip(int32_t count) override { return m_inner->skip(count); }
    int32_t skipAvailable(int32_t count) override { return m_inner->skipAvailable(count); }
    bool isAtEnd() override { return m_inner->isAtEnd(); }

private:
    P<IInStream> m_inner;
};

class CTrickleFactory : public testsupport::CMemoryStreamFactory {
public:
    CTrickleFactory() : CMemoryStreamFactory("trickle") {}

    P<IInStream> tryOpenInStream(IURI* uri, uint32_t shareFlags) override
    {
        P<IInStream> inner = CMemoryStreamFactory::tryOpenInStream(uri, shareFlags);
        return inner ? adopt(new CTrickleInStream(std::move(inner))) : nullptr;
    }
};

// Guards the fault that a file was read in one piece of the size the stream
// claimed, so a stream without a size or with short reads lost the file.
TEST_F(GUIBuilderTest, aFileIsReadToItsEndWhateverSizeTheStreamTells)
{
    const P<CTrickleFactory> trickle = adopt(new CTrickleFactory);
    IStreamManager::global->addStreamFactory(trickle.get());
    trickle->setFile("/layout/main.xml", "<root>\n  <textfield id='far' text='reached the end'/>\n</root>");
    builder->loadFile(trickle->uriOf("/layout/main.xml").get());
    EXPECT_EQ(utf8(build("far", frame.get())->getText()), "reached the end");
}

}
