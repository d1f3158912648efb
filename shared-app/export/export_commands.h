#pragma once
// The eight export commands of the "Export To..." menu: the personal
// calendar, whatever page is shown, to Excel, text, HTML or XML, either all
// of it or the days selected in its scheduler. The user names the file; an
// existing file of the final name is replaced only after the user agrees.
namespace kelmo {

class TScheduler;

enum class ExportFormat { Excel, Text, Html, Xml };
enum class ExportDates { All, Selected };

class ExportCommands {
public:
    // The scheduler of the personal calendar.
    explicit ExportCommands(TScheduler& scheduler) : scheduler_(scheduler) {}

    void run(ExportFormat format, ExportDates dates);

private:
    TScheduler& scheduler_;
};

} // namespace kelmo
