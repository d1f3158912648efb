/*
 * Supplies one shared connection that answers every request for the folder with OutlookNotFound.
 */
#include "platform/outlook/appointment_folder.h"

namespace kelmo {
namespace {

class NoOutlook : public OutlookConnection {
public:
    AppointmentFolder& calendarFolder() override { throw OutlookNotFound(); }
};

} // namespace

OutlookConnection& systemOutlook() {
    static NoOutlook none;
    return none;
}

} // namespace kelmo
