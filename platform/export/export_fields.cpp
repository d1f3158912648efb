/*
 * Keeps the table of fields with their captions and element names, and derives the caption lookup
 * and the list of all fields from it. A field's enum value serves as its index into the table, so
 * the entries must stand in the order of the enum. A new field needs its entry at the matching
 * place and a higher kExportFieldCount.
 */
#include "platform/export/export_fields.h"

namespace kelmo {

const std::array<ExportFieldName, kExportFieldCount>& exportFieldNames() {
    static const std::array<ExportFieldName, kExportFieldCount> names = {{
        {ExportField::Subject, "Subject", "Subject"},
        {ExportField::Location, "Location", "Location"},
        {ExportField::Start, "Start", "Start"},
        {ExportField::Finish, "Finish", "Finish"},
        {ExportField::AllDay, "All Day", "AllDay"},
        {ExportField::ShowTimeAs, "Show Time As", "ShowTimeAs"},
        {ExportField::Label, "Label", "Label"},
        {ExportField::Reminder, "Reminder", "Reminder"},
        {ExportField::Resources, "Resources", "Resources"},
        {ExportField::Recurrence, "Recurrence", "Recurrence"},
        {ExportField::Message, "Message", "Message"},
    }};
    return names;
}

QString exportFieldCaption(ExportField field) {
    return QString::fromLatin1(exportFieldNames()[static_cast<int>(field)].caption);
}

std::vector<ExportField> allExportFields() {
    std::vector<ExportField> fields;
    for (const ExportFieldName& name : exportFieldNames())
        fields.push_back(name.field);
    return fields;
}

QString numberedHeader(const QString& header, int number) {
    QString text = header;
    // Every "%d" is replaced: "%d: Event %d" with 3 gives "3: Event 3", and a header without one
    // stays the same.
    return text.replace("%d", QString::number(number));
}

} // namespace kelmo
