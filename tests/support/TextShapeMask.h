// A window shape mask of fixed size for tests, made from rows of text ('#'
// set, anything else clear) or from raw bytes. It does not follow the
// window's size.
#pragma once

#include "korvo/Object.h"
#include "korvo/gui/window/WindowShapeMask.h"

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class CTextShapeMask : public korvo::CObject, public korvo::gui::IWindowShapeMask {
public:
    // Every row must be as long as the first.
    CTextShapeMask(std::initializer_list<std::string> rows)
    {
        m_size.height = static_cast<int32_t>(rows.size());
        m_size.width = rows.size() == 0 ? 0 : static_cast<int32_t>(rows.begin()->size());
        for (const std::string& row : rows) {
            if (row.size() != static_cast<size_t>(m_size.width))
                throw std::invalid_argument("mask rows differ in length");
            for (char cell : row)
                m_bytes.push_back(cell == '#' ? 1 : 0);
        }
    }
    // Width times height bytes, row after row.
    CTextShapeMask(int32_t width, int32_t height, std::vector<uint8_t> bytes)
        : m_size{width, height}
        , m_bytes(std::move(bytes))
    {
        if (m_bytes.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
            throw std::invalid_argument("mask bytes do not match its size");
    }

    bool setWindowSize(int32_t, int32_t) override { return false; }
    korvo::CSize getMaskSize() const override { return m_size; }
    const uint8_t* getMaskBits() const override { return m_bytes.empty() ? nullptr : m_bytes.data(); }

    bool isSet(int32_t x, int32_t y) const
    {
        return m_bytes[static_cast<size_t>(y) * static_cast<size_t>(m_size.width) + static_cast<size_t>(x)] != 0;
    }

    // The mask as rows of '#' and '.', one line each.
    std::string text() const
    {
        std::string result;
        for (int32_t y = 0; y < m_size.height; ++y) {
            for (int32_t x = 0; x < m_size.width; ++x)
                result += isSet(x, y) ? '#' : '.';
            result += '\n';
        }
        return result;
    }

private:
    korvo::CSize m_size;
    std::vector<uint8_t> m_bytes;
};

}
