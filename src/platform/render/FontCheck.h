// stb_truetype reads a font where its offsets point, with no bounds checks, and recurses
// into composite glyphs without a limit. CheckTrueTypeFont reads the parts of the file the
// font baker goes on to read, the way stb_truetype reads them, and refuses a file in which
// any of those reads would leave the file (or loop, or hit one of stb_truetype's asserts).
// A file it accepts is safe for stbtt_InitFont, stbtt_FindGlyphIndex, the metrics and the
// glyph rasterising the baker uses; kerning tables are not checked (the baker reads none).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kc {

// True when the first font of the file (a TrueType file, or a collection) has TrueType
// outlines that stb_truetype reads within the file; otherwise false and why.
bool CheckTrueTypeFont(std::span<const uint8_t> file, std::string* why);

}  // namespace kc
