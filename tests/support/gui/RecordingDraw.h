// A drawing context for tests of painters: every operation that sets state
// or draws appends one line to `calls`, for example
//
//   drawImage 10,20 image#1 src 0,0,5,5
//   drawImageScaled 0,0,40,30 back src 5,5,1,1
//   drawTextInRect 0,0,100,20 "OK" 0.5 0.5 clip
//
// Rectangles read x,y,width,height. Images, fonts and icons appear by name:
// the one given with name(), else kind#n in the order of first appearance
// ("null" for none); a name stands for one object seen through that
// interface. Saved states are state#n in the order they were made.
//
// Queries add no line: the colour, opacity and font answer what was last set
// (or the starting values below), the clip rectangle the configured one, text
// widths characterWidth per character and heights lineHeight. saveState keeps
// colour, opacity and font for restoreState.
#pragma once

#include "korvo/Cast.h"
#include "korvo/Errors.h"
#include "korvo/Object.h"
#include "korvo/gui/draw/Draw.h"
#include "support/StringText.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace testsupport {

class CRecordingDraw : public korvo::CObject, public korvo::gui::IDraw {
public:
    std::vector<std::string> calls;

    korvo::CColor color;
    double opacity = 1.0;
    korvo::P<korvo::gui::IFont> font;
    korvo::CRect clipRect{0, 0, 10000, 10000};
    int32_t characterWidth = 7;
    int32_t lineHeight = 13;

    void name(const korvo::gui::IImage* image, const std::string& text) { m_names[image] = text; }
    void name(const korvo::gui::IFont* namedFont, const std::string& text) { m_names[namedFont] = text; }
    void name(const korvo::gui::IIcon* icon, const std::string& text) { m_names[icon] = text; }

    void setColor(korvo::CColor newColor) override
    {
        char text[8];
        std::snprintf(text, sizeof text, "#%02X%02X%02X", newColor.getRed(), newColor.getGreen(),
                      newColor.getBlue());
        record("setColor " + std::string(text));
        color = newColor;
    }
    korvo::CColor getColor() const override { return color; }
    void setOpacity(double newOpacity) override
    {
        record("setOpacity " + number(newOpacity));
        opacity = newOpacity;
    }
    double getOpacity() const override { return opacity; }
    void multiplyOpacity(double factor) override { record("multiplyOpacity " + number(factor)); }
    void setFont(korvo::P<korvo::gui::IFont> newFont) override
    {
        record("setFont " + nameOf(newFont.get(), "font"));
        font = newFont;
    }
    korvo::P<korvo::gui::IFont> getFont() const override { return font; }
    void translate(korvo::CPoint offset) override { record("translate " + text(offset)); }
    void pushClipRect(const korvo::CRect& rect) override { record("pushClipRect " + text(rect)); }
    void popClipRect() override { record("popClipRect"); }
    void setClipRect(const korvo::CRect& rect) override { record("setClipRect " + text(rect)); }
    korvo::CRect getClipRect() const override { return clipRect; }
    korvo::P<korvo::gui::IDrawState> saveState() override
    {
        korvo::P<CState> state =
            korvo::adopt(new CState("state#" + std::to_string(++m_stateCount), color, opacity, font));
        record("saveState " + state->name);
        return state;
    }
    // A state this class did not make is CCastError, as with a real context.
    void restoreState(korvo::gui::IDrawState* state) override
    {
        const CState* saved = korvo::cast<CState>(state);
        record("restoreState " + (saved ? saved->name : state ? "foreign" : "null"));
        if (!saved)
            throw korvo::CCastError(typeid(CState), state);
        color = saved->color;
        opacity = saved->opacity;
        font = saved->font;
    }
    int32_t getTextWidth(const korvo::String& textToMeasure) const override
    {
        return characterWidth * textToMeasure.length();
    }
    korvo::CSize getTextExtent(const korvo::String& textToMeasure) const override
    {
        return {getTextWidth(textToMeasure), lineHeight};
    }
    void drawPixel(korvo::CPoint point) override { record("drawPixel " + text(point)); }
    void drawLine(korvo::CPoint start, korvo::CPoint end) override
    {
        record("drawLine " + text(start) + " " + text(end));
    }
    void drawRect(const korvo::CRect& rect) override { record("drawRect " + text(rect)); }
    void fillRect(const korvo::CRect& rect) override { record("fillRect " + text(rect)); }
    void drawEllipse(const korvo::CRect& bounds, int32_t penWidth) override
    {
        record("drawEllipse " + text(bounds) + " pen " + std::to_string(penWidth));
    }
    void fillEllipse(const korvo::CRect& bounds) override { record("fillEllipse " + text(bounds)); }
    void drawText(korvo::CPoint topLeft, const korvo::String& textToDraw) override
    {
        record("drawText " + text(topLeft) + " \"" + utf8(textToDraw) + "\"");
    }
    void drawTextInRect(const korvo::CRect& rect, const korvo::String& textToDraw, double horizontal,
                        double vertical, bool clipToRect) override
    {
        record("drawTextInRect " + text(rect) + " \"" + utf8(textToDraw) + "\" " + number(horizontal) + " "
               + number(vertical) + (clipToRect ? " clip" : " noclip"));
    }
    void drawImage(korvo::CPoint topLeft, korvo::gui::IImage* image, const korvo::CRect* source) override
    {
        record("drawImage " + text(topLeft) + " " + nameOf(image, "image") + sourceText(source));
    }
    void drawImageScaled(const korvo::CRect& destination, korvo::gui::IImage* image,
                         const korvo::CRect* source) override
    {
        record("drawImageScaled " + text(destination) + " " + nameOf(image, "image") + sourceText(source));
    }
    void drawIcon(korvo::CPoint topLeft, korvo::gui::IIcon* icon) override
    {
        record("drawIcon " + text(topLeft) + " " + nameOf(icon, "icon"));
    }
    void flush() override { record("flush"); }

private:
    class CState : public korvo::CObject, public korvo::gui::IDrawState {
    public:
        CState(std::string stateName, korvo::CColor savedColor, double savedOpacity,
               korvo::P<korvo::gui::IFont> savedFont)
            : name(std::move(stateName))
            , color(savedColor)
            , opacity(savedOpacity)
            , font(std::move(savedFont))
        {
        }
        const std::string name;
        const korvo::CColor color;
        const double opacity;
        const korvo::P<korvo::gui::IFont> font;
    };

    static std::string text(korvo::CPoint point) { return std::to_string(point.x) + "," + std::to_string(point.y); }
    static std::string text(const korvo::CRect& rect)
    {
        return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) + ","
            + std::to_string(rect.height);
    }
    static std::string sourceText(const korvo::CRect* source) { return source ? " src " + text(*source) : ""; }
    static std::string number(double value)
    {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    std::string nameOf(const void* object, const std::string& kind)
    {
        if (!object)
            return "null";
        auto found = m_names.find(object);
        if (found == m_names.end())
            found = m_names.emplace(object, kind + "#" + std::to_string(++m_unnamedCount)).first;
        return found->second;
    }

    void record(std::string line) { calls.push_back(std::move(line)); }

    std::map<const void*, std::string> m_names;
    int32_t m_unnamedCount = 0;
    int32_t m_stateCount = 0;
};

}
