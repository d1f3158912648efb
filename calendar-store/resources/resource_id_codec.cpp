/*
 * Converts an event's resource identifiers between the stored field value and the decoded form,
 * and compares decoded identifiers. Events encode on writing and decode on reading, and
 * SharesResource works on the result. It must be given decoded values, since a blob would be
 * compared as one long string.
 */
#include "calendar-store/resources/resource_id_codec.h"

#include "calendar-store/stream/filer.h"
#include "calendar-store/stream/stream_error.h"

#include <algorithm>

namespace kelmo {

Variant VariantToFieldValue(const Variant& value) {
    if (!value.IsArray())
        return value;
    const VariantArray& elements = value.ArrayRef();
    if (elements.empty())
        return Variant::Null();
    if (elements.size() == 1)
        return elements[0];
    MemoryStream stream;
    TWriter writer(stream);
    writer.WriteInteger(kResourceBlobMarker);
    // Holds the place of the length, which is not known until the list is written.
    writer.WriteInteger(0);
    writer.WriteVariant(value);
    // Bytes 4 to 7 now take the size of the whole blob, header included: a list of 20 bytes gives
    // 28.
    stream.Seek(4);
    writer.WriteInteger(static_cast<std::int32_t>(stream.Size()));
    return Variant(stream.TakeBytes());
}

Variant FieldValueToVariant(const Variant& value) {
    const std::string_view bytes = value.StringView();
    if (!value.IsString() || bytes.size() <= 8)
        return value;
    // The marker's low byte comes first. The explicit count of 4 is needed because the literal
    // contains zero bytes.
    if (bytes.compare(0, 4, "\x0C\x20\x00\x00", 4) != 0)
        return value; // a plain identifier: no need to copy it into a stream
    MemoryStream stream(bytes.data(), bytes.size());
    TReader reader(stream);
    // The marker must be read before the length, which the order of the two tests ensures. A blob
    // cut short or with bytes added fails the length test.
    if (reader.ReadInteger() != kResourceBlobMarker ||
        reader.ReadInteger() != static_cast<std::int64_t>(bytes.size()))
        return value;
    try {
        return reader.ReadVariant();
    } catch (const StreamError&) {
        // A damaged list reads as a plain identifier, like any other text.
        return value;
    }
}

bool SameResourceID(const Variant& a, const Variant& b) {
    return !a.IsEmpty() && !b.IsEmpty() && VarEquals(a, b);
}

namespace {

// The value meets the test, or, for an array, one of its elements does.
template <class Test> bool AnyElement(const Variant& value, const Test& test) {
    // An empty array has no element to meet the test, so it shares nothing.
    if (!value.IsArray())
        return test(value);
    return std::any_of(value.ArrayRef().begin(), value.ArrayRef().end(), test);
}

} // namespace

bool SharesResource(const Variant& own, const Variant& resourceID) {
    return AnyElement(resourceID, [&own](const Variant& id) {
        return AnyElement(own,
                          [&id](const Variant& element) { return SameResourceID(element, id); });
    });
}

bool IsAbsentResourceID(const Variant& id) {
    return id.IsEmptyOrNull() || (id.IsString() && id.StringView().empty()) ||
           (id.IsWideString() && id.WideStringRef().empty());
}

} // namespace kelmo
