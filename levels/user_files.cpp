/*
 * Tries the lock once per run and remembers the outcome, so the claim must come before the
 * question whether saving is allowed.
 */
#include "levels/user_files.h"

#include "platform/run_lock.h"

namespace {

bool claimed = false;
bool may_save = true;

}  // namespace

void claim_user_files(const String& bank_path)
{
    if (claimed) return;
    claimed = true;
    // Only held_elsewhere forbids saving; any other result leaves may_save true.
    if (plat_lock_for_run(bank_path.chars()) != RunLock::held_elsewhere) return;
    may_save = false;
    message_out.write("*** Warning: another copy of Kestrix is running in this directory;");
    message_out.write(" this one will not save the level bank or the options file.\n");
}

bool may_save_user_files()
{
    return may_save;
}
