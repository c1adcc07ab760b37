// The text form of component streams and the conversion between it and the binary form.
//
//     object Form1: TForm1
//       Caption = 'Hello'#10'world'
//       Font.Styles = [fsBold, fsItalic]
//       Lines.Strings = (
//         'first'
//         'second')
//       Items = <
//         item
//           Value = 1.5
//         end>
//       Data = {
//         0A0B0C}
//       OnClick = Button1Click
//       object Button1: TButton
//       end
//     end
//
// Objects may also open with "inherited" or "inline", an unnamed object is
// "object TClass", a child position follows the class as "[n]". Numbers are decimal or
// "$" hexadecimal; floats carry the suffix s (single), c (currency) or d (date) when not
// extended. Texts are quoted ('' for a quote) and joined with #n character codes and "+".
#pragma once

#include "platform/rtl/Streams.h"

namespace rtl {

enum TStreamOriginalFormat { sofUnknown = 0, sofBinary = 1, sofText = 2, sofUTF8Text = 3 };

RTL_EXCEPTION_CLASS(EParserError, Exception);

// The form of the stream from its position on (which is kept): binary when it starts
// with "TPF0" (or a form resource file's 16-bit header and then "TPF0"), UTF-8 text when it starts with a byte-order mark, text when it starts
// (after blanks) with a letter, otherwise unknown.
TStreamOriginalFormat TestStreamFormat(TStream& stream);

// Writes one binary object from the input's position as text: plain ASCII with #n codes
// for everything else (sofText), or UTF-8 with byte-order mark and the characters as
// they are (sofUTF8Text). Stream errors as the reader raises them.
void ObjectBinaryToText(TStream& input, TStream& output, TStreamOriginalFormat format = sofText);

// Writes the binary form of the text object from the input's position (UTF-8, or
// code page 1252 when the bytes are not UTF-8); a binary input is copied unchanged.
// `format` receives the input's form. Errors raise EParserError "<what> on line <n>".
void ObjectTextToBinary(TStream& input, TStream& output, TStreamOriginalFormat& format);

}
