#ifndef KIV_COACH_PRINTSTATISTICS_H
#define KIV_COACH_PRINTSTATISTICS_H

class Situation;

// Where the statistics report goes: 0 the standard output, 2 the report file.
enum PRINT_STATISTICS : int { PRINT_TO_STDOUT = 0, PRINT_TO_FILE = 2 };

// The entry point of the opponent statistics, called once per synchronous
// cycle. The statistics are not built yet: nothing is counted and no report
// file is opened.
class PrintStatistics {
public:
  PrintStatistics() = default;

  void printSelection(Situation const& situation, PRINT_STATISTICS target);
};

#endif
