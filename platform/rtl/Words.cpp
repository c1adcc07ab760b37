/*
 * Word search over UTF-16 text, taken one code point at a time so that a surrogate pair is never
 * split. A word character is one that ICU's u_isalnum accepts. FindWordBound grows a run outwards
 * from one character in both directions. PrevWordBegin and NextWordBegin step from a caret
 * position over one gap and one word.
 */
#include "platform/rtl/Words.h"

#include <unicode/uchar.h>

namespace rtl {

namespace {

// The code point that starts at i (a lone half stands for itself) and its length.
char32_t codePointAt(StringView text, int i, int& length)
{
    const char16_t c = text[size_t(i)];
    if (StartsSurrogatePair(text, size_t(i))) {
        length = 2;
        return SurrogatePairCodePoint(c, text[size_t(i) + 1]);
    }
    length = 1;
    return c;
}

// The code point that ends right before i, and its length.
char32_t codePointBefore(StringView text, int i, int& length)
{
    const char16_t c = text[size_t(i) - 1];
    // The i >= 2 check keeps the pair test from reading before the text's start.
    if (i >= 2 && StartsSurrogatePair(text, size_t(i) - 2)) {
        length = 2;
        return SurrogatePairCodePoint(text[size_t(i) - 2], c);
    }
    length = 1;
    return c;
}

bool isWordChar(char32_t c)
{
    return u_isalnum(UChar32(c));
}

}

bool FindWordBound(StringView text, int index, int& first, int& last)
{
    const int n = int(text.size());
    if (index < 0 || index >= n)
        return false;
    // An index on the low half of a pair means the pair.
    if (index > 0 && StartsSurrogatePair(text, size_t(index) - 1))
        --index;
    int length = 0;
    if (!isWordChar(codePointAt(text, index, length)))
        return false;
    first = index;
    while (first > 0) {
        int before = 0;
        if (!isWordChar(codePointBefore(text, first, before)))
            break;
        first -= before;
    }
    // end is one past the word, so last is end - 1. In "ab cd" with index 4, first is 3, end is 5
    // and last is 4.
    int end = index + length;
    while (end < n) {
        int next = 0;
        if (!isWordChar(codePointAt(text, end, next)))
            break;
        end += next;
    }
    last = end - 1;
    return true;
}

int PrevWordBegin(StringView text, int position)
{
    if (position < 0 || position > int(text.size()))
        return -1;
    int i = position;
    int length = 0;
    // For "ab cd" at 3: the space takes i to 2, then "ab" takes it to 0.
    while (i > 0 && !isWordChar(codePointBefore(text, i, length)))
        i -= length;
    while (i > 0 && isWordChar(codePointBefore(text, i, length)))
        i -= length;
    return i;
}

int NextWordBegin(StringView text, int position)
{
    const int n = int(text.size());
    if (position < 0 || position > n)
        return -1;
    int i = position;
    int length = 0;
    // For "ab cd" at 0: "ab" takes i to 2, then the space takes it to 3.
    while (i < n && isWordChar(codePointAt(text, i, length)))
        i += length;
    while (i < n && !isWordChar(codePointAt(text, i, length)))
        i += length;
    return i;
}

}
