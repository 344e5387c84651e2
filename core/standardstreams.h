#pragma once

// Opens /dev/null onto each of descriptors 0, 1 and 2 that is closed, as some launchers
// start programs: the next file or socket opened would take that number, and whatever is
// written to standard output or error (the libraries' warnings among it) would go into
// it. As in GNU tools, standard input is opened for writing and the outputs for reading,
// so that using a stream that was closed still fails. Call it before anything opens a
// file or socket; false when /dev/null could not be opened.
bool OpenClosedStandardStreams();

// Makes a write past the file size limit (ulimit -f) fail with EFBIG instead of killing the
// process with SIGXFSZ, for the whole process: a log that is a file (~/.xsession-errors)
// may be over the limit, and the news must still be shown. Programs it starts inherit this.
void IgnoreFileSizeSignal();

// ExitCode, once what was printed on standard output is written out; 1, with a line on
// stderr, when it could not be (standard output closed, a full disk), as in GNU tools: a
// script must not take a lost report for a result.
int FinishOutput(int ExitCode);
