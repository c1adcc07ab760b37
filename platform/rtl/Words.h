// Words in a text: a word is a run of letters and digits, judged by code point (a
// surrogate pair counts as one character and is never split). Positions are UTF-16
// indices.
#pragma once

#include "platform/rtl/String.h"

namespace rtl {

// The first and last index of the word that contains `index` (the last index is that of
// the word's last code unit). False when the character at `index` is no word character
// or `index` lies outside the text.
bool FindWordBound(StringView text, int index, int& first, int& last);
// The start of the word before `position`: word characters right before it are skipped
// back to the start of their run, after any non-word characters before them. 0 at the
// text's start; -1 for a position outside the text.
int PrevWordBegin(StringView text, int position);
// The start of the next word after `position`: the rest of the word at `position`, then
// the non-word characters after it are skipped. The text's length at the end; -1 for a
// position outside the text.
int NextWordBegin(StringView text, int position);

}
