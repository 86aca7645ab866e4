#include "lumivex/shell/ProgramIcon.h"

#include "korvo/windows/IconAddress.h"
#include "korvo/windows/ResourceAddress.h"
#include "winapi/linux.h"
#include "winapi/user32.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace {

constexpr uint8_t pngSignature[] = {0x89, 'P', 'N', 'G'};

// The width in the header of a PNG stream; 0 for other bytes.
int pngWidth(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 24 || !std::equal(std::begin(pngSignature), std::end(pngSignature), bytes.begin()))
        return 0;
    return (bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19];
}

TEST(ProgramIcon, theApplicationIconHasAnImageOfItsOwnForEachSize)
{
    ASSERT_TRUE(lvx::registerProgramIcon());
    const korvo::P<korvo::IURI> uri = korvo::win32::getApplicationIconURI();
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        HICON icon = korvo::win32::loadIconFromURI(uri.get(), size, size);
        ASSERT_NE(icon, nullptr);
        winapi::IconImage image;
        ASSERT_TRUE(winapi::getIconImage(icon, image));
        EXPECT_EQ(image.width, size);
        EXPECT_EQ(pngWidth(image.bytes), size);
        DestroyIcon(icon);
    }
}

}
