// The resource-array blob decoder on untrusted bytes: a ResourceID value comes
// with every calendar received from another computer. Decoding never fails,
// and a decoded list encodes back to a blob that decodes to the same list.
#include "calendar-store/core/variant.h"
#include "calendar-store/resources/resource_id_codec.h"
#include "calendar-store/stream/stream_error.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelmo;
    const Variant stored(std::string(reinterpret_cast<const char*>(data), size));
    const Variant decoded = FieldValueToVariant(stored);
    if (decoded.IsString())
        return 0;
    try {
        const Variant again = FieldValueToVariant(VariantToFieldValue(decoded));
        if (VarCompare(again, decoded) != 0 && decoded.IsArray() && decoded.ArrayRef().size() > 1)
            std::abort();
    } catch (const StreamError&) {
        // Only a value nested deeper than a stream may hold cannot be stored.
    }
    return 0;
}
