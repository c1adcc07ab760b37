// KWFileUtils, persistent objects: any persistent object (its published properties, or a
// collection with its items) saved as a component stream in binary or text form and read
// back, files saved safely, and settings objects kept that way.
#pragma once

#include "platform/rtl/Collection.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Writer.h"

namespace vlmac {

// A reader that takes every error its hook is asked about as handled: a property the
// object lacks or a value that does not fit is skipped. Damage to the stream's structure
// still raises.
class TReaderExt : public rtl::TReader {
    RTL_CLASS(TReaderExt, rtl::TReader)
public:
    using TReader::TReader;
    bool Error(const rtl::String& message) override { return true; }
};

class TWriterExt : public rtl::TWriter {
    RTL_CLASS(TWriterExt, rtl::TWriter)
public:
    using TWriter::TWriter;
    // The collection's own published properties, then a property "items" holding its items.
    void WriteCollectionProperties(rtl::TCollection* collection);
};

// Writes the instance's component stream at the stream's position: the signature, the
// class name, the class name without its first letter as object name, the properties
// (WriteCollectionProperties for a collection), two end markers; in text form with asText.
void SavePersistentToStream(rtl::TPersistent* instance, rtl::TStream& stream, bool asText);
// Reads a component stream of either form from the stream's position into the instance
// (the names in it are ignored); true when it was binary. Properties the instance lacks
// and unfitting values are skipped; a damaged stream raises the reader's or the text
// parser's exception.
bool LoadPersistentFromStream(rtl::TPersistent* instance, rtl::TStream& stream);
// Saves through SaveFileSafely (the name with ".$$$" first, then put in the file's place).
void SavePersistentToFile(rtl::TPersistent* instance, const rtl::String& fileName, bool asText);
// EFOpenError when the file cannot be opened.
bool LoadPersistentFromFile(rtl::TPersistent* instance, const rtl::String& fileName);

// The read loops of LoadPersistentFromStream: a collection's own properties and its
// "items"; any other object's properties.
void ReadCollectionProperties(rtl::TReader& reader, rtl::TCollection* collection);
void ReadPersistentProperties(rtl::TReader& reader, rtl::TPersistent* instance);

// Base of settings objects: descendants publish properties, which are saved as a text
// component stream.
class TKWConfigFile : public rtl::TPersistent {
    RTL_CLASS(TKWConfigFile, rtl::TPersistent)
public:
    // Saves to the remembered name when AutoSave is set.
    void BeforeDestruction() override;

    // Remembers the name; reads the file when it exists.
    virtual void LoadFromFile(const rtl::String& fileName);
    // A non-empty name replaces the remembered one; with a remembered name, creates its
    // folder with all missing parents and saves in text form.
    virtual void SaveToFile(const rtl::String& fileName);

    bool AutoSave = false;
    const rtl::String& FileName() const { return FFileName; }

private:
    rtl::String FFileName;
};

}
