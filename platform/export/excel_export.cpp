#include "platform/export/excel_export.h"

#include "platform/files/whole_file.h"

#include <QTemporaryDir>
#include <string>
#include <xlsxwriter.h>

namespace kelmo {
namespace {

// The most characters a cell of a workbook holds.
constexpr qsizetype kCellCharacters = 32767;

void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw FileError(std::string("The workbook cannot be written: ") + lxw_strerror(error));
}

QByteArray cellText(const QString& text) {
    QString cell = text.left(kCellCharacters);
    if (!cell.isEmpty() && cell.back().isHighSurrogate())
        cell.chop(1);
    return cell.toUtf8();
}

class Sheet {
public:
    explicit Sheet(lxw_workbook* workbook)
        : sheet_(workbook_add_worksheet(workbook, "Events")), bold_(workbook_add_format(workbook)),
          date_(workbook_add_format(workbook)), wrapped_(workbook_add_format(workbook)) {
        format_set_bold(bold_);
        format_set_num_format(date_, "yyyy-mm-dd hh:mm");
        format_set_align(date_, LXW_ALIGN_LEFT);
        format_set_text_wrap(wrapped_);
        format_set_align(wrapped_, LXW_ALIGN_VERTICAL_TOP);
    }

    void setColumnWidth(int column, double width) {
        check(worksheet_set_column(sheet_, column, column, width, nullptr));
    }
    void writeCaption(int row, int column, const QString& text) {
        check(worksheet_write_string(sheet_, row, column, cellText(text).constData(), bold_));
    }
    void writeValue(int row, int column, const ExportedEvent& event, ExportField field) {
        if (field == ExportField::Start || field == ExportField::Finish) {
            const double value = field == ExportField::Start ? event.start : event.finish;
            check(worksheet_write_number(sheet_, row, column, value, date_));
            return;
        }
        const QString& text = event.text(field);
        check(worksheet_write_string(sheet_, row, column, cellText(text).constData(),
                                     text.contains(QLatin1Char('\n')) ? wrapped_ : nullptr));
    }

private:
    lxw_worksheet* sheet_;
    lxw_format* bold_;
    lxw_format* date_;
    lxw_format* wrapped_;
};

void writeBlocks(Sheet& sheet, const ExportedEvents& events, const ExportLayout& layout) {
    sheet.setColumnWidth(0, 16);
    sheet.setColumnWidth(1, 60);
    int row = 0;
    int number = 0;
    for (const ExportedEvent& event : events) {
        sheet.writeCaption(row++, 0, numberedHeader(layout.header, ++number));
        for (const ExportField field : layout.fields) {
            sheet.writeCaption(row, 0, exportFieldCaption(field));
            sheet.writeValue(row++, 1, event, field);
        }
        ++row;
    }
}

void writeTable(Sheet& sheet, const ExportedEvents& events, const ExportLayout& layout) {
    for (int column = 0; column < static_cast<int>(layout.fields.size()); ++column) {
        const ExportField field = layout.fields[column];
        sheet.setColumnWidth(
            column, field == ExportField::Message || field == ExportField::Recurrence ? 40 : 18);
        sheet.writeCaption(0, column, exportFieldCaption(field));
    }
    int row = 1;
    for (const ExportedEvent& event : events) {
        for (int column = 0; column < static_cast<int>(layout.fields.size()); ++column)
            sheet.writeValue(row, column, event, layout.fields[column]);
        ++row;
    }
}

} // namespace

// The library writes a workbook only to a file of its own: it is made in a
// private folder and its bytes then replace the target like every file.
void writeExcelExport(WholeFileWriter& file, const ExportedEvents& events,
                      const ExportLayout& layout) {
    QTemporaryDir folder;
    if (!folder.isValid())
        throw FileError("No temporary folder for the workbook: " +
                        folder.errorString().toStdString());
    const std::string path = folder.filePath("export.xlsx").toStdString();
    std::string temporaries = folder.path().toStdString();
    lxw_workbook_options options{};
    options.tmpdir = temporaries.data();
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    if (!workbook)
        throw FileError("The workbook cannot be made.");
    try {
        Sheet sheet(workbook);
        if (layout.asTable)
            writeTable(sheet, events, layout);
        else
            writeBlocks(sheet, events, layout);
    } catch (...) {
        workbook_close(workbook);
        throw;
    }
    check(workbook_close(workbook));
    const std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes)
        throw FileError("The workbook was not written.");
    file.write(*bytes);
}

} // namespace kelmo
