// Only the simulation: fonts, their text metrics, and measuring text in the font a
// device context has selected.
#include "gdi_state.h"

#include "../kernel/code_page.h"

#include <cctype>

namespace qv::sim {

namespace {

FontKey KeyOf(const std::string& face, int pointSize) {
    std::string lower = face;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return {lower, pointSize};
}

constexpr int kFontCharWidth = 6;
constexpr int kFontLineHeight = 13;

TextMetrics& FaceMetrics(const std::string& face, int pointSize) {
    GdiObject font = MakeObject(ObjectKind::Font, false);
    font.face = face;
    font.pointSize = pointSize;
    return MetricsOf(font);
}

} // namespace

TextMetrics& MetricsOf(const GdiObject& font) {
    if (font.stock) {
        return Gdi().systemMetrics;
    }
    return Gdi()
        .fontMetrics
        .try_emplace(KeyOf(font.face, font.pointSize),
                     TextMetrics{kFontCharWidth, kFontLineHeight, {}})
        .first->second;
}

void SetTextMetrics(int charWidth, int lineHeight) {
    Gdi().systemMetrics.charWidth = charWidth;
    Gdi().systemMetrics.lineHeight = lineHeight;
}
void SetTextExtent(const std::string& text, int cx, int cy) {
    Gdi().systemMetrics.extents[text] = {cx, cy};
}
void SetFontMetrics(const std::string& face, int pointSize, int charWidth, int lineHeight) {
    TextMetrics& m = FaceMetrics(face, pointSize);
    m.charWidth = charWidth;
    m.lineHeight = lineHeight;
}
void SetFontTextExtent(const std::string& face, int pointSize, const std::string& text, int cx,
                       int cy) {
    FaceMetrics(face, pointSize).extents[text] = {cx, cy};
}

sys::HFONT MakeFont(const std::string& face, int pointSize) {
    GdiObject font = MakeObject(ObjectKind::Font, false);
    font.face = face;
    font.pointSize = pointSize;
    return static_cast<sys::HFONT>(NewObject(std::move(font)));
}

long DcsLeftWithForeignFont() {
    return DcsLeftWith([](const DcSelection& s) { return s.font != Gdi().systemFont; });
}

} // namespace qv::sim

namespace qv::sys {

using sim::FindDc;
using sim::GdiObject;

namespace {

// The extent of a text given in 8-bit form (for UTF-16, in the ANSI code page) whose
// length counts characters of the font's width.
TextExtent Measure(HDC dc, const std::string& text, int length) {
    const GdiObject* font = sim::FindFont(sim::SelectionOf(dc).font);
    const sim::TextMetrics& m = font != nullptr ? sim::MetricsOf(*font) : sim::Gdi().systemMetrics;
    auto it = m.extents.find(text);
    return it != m.extents.end() ? it->second : TextExtent{m.charWidth * length, m.lineHeight};
}

} // namespace

bool GetTextExtentPointA(HDC dc, const char* text, int length, TextExtent* size) {
    if (sim::ShouldFail(sim::Op::GetTextExtentPointA) || FindDc(dc) == nullptr || length < 0) {
        return false;
    }
    *size = Measure(dc, std::string(text, static_cast<size_t>(length)), length);
    return true;
}

bool GetTextExtentPoint32W(HDC dc, const char16_t* text, int length, TextExtent* size) {
    if (sim::ShouldFail(sim::Op::GetTextExtentPoint32W) || FindDc(dc) == nullptr || length < 0) {
        return false;
    }
    *size = Measure(dc, sim::FromUtf16(text, static_cast<size_t>(length)), length);
    return true;
}

} // namespace qv::sys
