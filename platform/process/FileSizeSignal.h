#pragma once

// Under a file-size limit (RLIMIT_FSIZE: "ulimit -f", a service's or a cron
// job's setting) the first write past it sends SIGXFSZ, whose default ends
// the process at once: no message, a rejected-row file cut in the middle of
// a record, a run log cut in the middle of a line. Caught, the write fails
// with "File too large" instead, and every writer handles that as it
// handles a full disk.
//
// Called first thing in main(), for both modes. The handler does nothing;
// a handler rather than ignoring the signal, because an ignored signal
// stays ignored in the programs this one starts (crontab, a script run from
// the task list) while a caught one is back at its default there.
void CatchFileSizeSignal();
