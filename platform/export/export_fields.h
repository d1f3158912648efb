#pragma once
// The fields of an exported event, in the one order that every export format
// writes them: their captions for people and their element names for XML.
#include <QString>
#include <array>
#include <vector>

namespace kelmo {

enum class ExportField {
    Subject,
    Location,
    Start,
    Finish,
    AllDay,
    ShowTimeAs,
    Label,
    Reminder,
    Resources,
    Recurrence,
    Message,
};

inline constexpr int kExportFieldCount = 11;

struct ExportFieldName {
    ExportField field;
    const char* caption;
    const char* element;
};

const std::array<ExportFieldName, kExportFieldCount>& exportFieldNames();
QString exportFieldCaption(ExportField field);
// All fields, in their order.
std::vector<ExportField> allExportFields();

// What an export writes: one block per event, headed by the header with its
// number in place of "%d", or one table row per event under a row of
// captions; and which fields.
struct ExportLayout {
    bool asTable = false;
    std::vector<ExportField> fields = allExportFields();
    QString header = "Event %d";
};

// The header of the event with this number (from 1). The header is plain
// text: only "%d" is replaced, nothing else in it is read as a format.
QString numberedHeader(const QString& header, int number);

} // namespace kelmo
