/*
 * Tests the memory stream's writing, reading, seeking and resizing, including how a short read
 * differs from a strict read. It also tests the file stream's create-then-reopen path, copying
 * between streams, and which exception each open or create failure raises.
 */
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

using namespace rtl;

TEST(MemoryStream, ReadWriteSeekAndShortReads)
{
    TMemoryStream s;
    s.WriteBuffer("hello", 5);
    EXPECT_EQ(s.GetSize(), 5);
    s.SetPosition(1);
    char buf[8] = {};
    // Reading starts at position 1 of 5 bytes, so only the 4 remaining bytes come back; Read
    // returns a short count rather than throwing.
    EXPECT_EQ(s.Read(buf, 8), 4);
    EXPECT_STREQ(buf, "ello");
    s.SetPosition(3);
    // From position 3, 3 bytes are asked for but only 2 remain, so the strict ReadBuffer throws
    // EReadError.
    EXPECT_THROW(s.ReadBuffer(buf, 3), EReadError);
    // Shrinking to 2 drops the tail, and the test expects the position to end at the new size 2.
    s.SetSize(2);
    EXPECT_EQ(s.Bytes(), "he");
    EXPECT_EQ(s.GetPosition(), 2);
}

TEST(FileStream, CreateReopenAndErrors)
{
    // mkdtemp rewrites the trailing XXXXXX in this buffer in place, so dir then holds the created
    // directory's path.
    char dir[] = "/tmp/lyrimax-stream-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    String name = FromUtf8(dir) + u"/f.bin";
    {
        // The writer lives in its own scope, so it is destroyed before the same file is reopened
        // for reading.
        TFileStream out(name, fmCreate);
        out.WriteBuffer("abc", 3);
    }
    TFileStream in(name, fmOpenRead);
    TMemoryStream copy;
    // A count of 0 is expected to copy the whole source, here 3 bytes.
    EXPECT_EQ(copy.CopyFrom(in, 0), 3);
    EXPECT_EQ(copy.Bytes(), "abc");

    try {
        TFileStream missing(FromUtf8(dir) + u"/none", fmOpenRead);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), u"Cannot open file \"" + FromUtf8(dir) + u"/none\". No such file or directory");
    }
    EXPECT_THROW(TFileStream(FromUtf8(dir) + u"/no/such/f", fmCreate), EFCreateError);
    // Opening a directory as a file for reading is expected to fail with EFOpenError.
    EXPECT_THROW(TFileStream(FromUtf8(dir), fmOpenRead), EFOpenError);
    unlink(ToUtf8(name).c_str());
    rmdir(dir);
}
