// Loading an image sheet from the bitmap file named by a quoted key.
#include "world/SheetKey.h"

#include "defs/KeyedText.h"
#include "gfx/ImagePalette.h"

bool LoadSheetFromKey(std::istream& reader, const char* key, bool fromStart, CImagePalette& sheet,
                      const SheetLayout& layout)
{
    char fileName[kFileNameBuffer] = "";
    ReadQuoted(reader, key, fileName, sizeof fileName, fromStart, kDefsComment);
    // No name (key missing, quotes missing, or too long to keep): there is
    // no bitmap to name in a report, so the sheet is simply left empty.
    if (fileName[0] == '\0') return false;
    return sheet.Load(fileName, layout.firstFrame, layout.lastFrame, layout.frameWidth,
                      layout.frameHeight, layout.colourKey);
}
