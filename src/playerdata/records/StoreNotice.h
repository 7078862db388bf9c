#pragma once

// What the player store has to tell the player in plain words; the game shows it.
enum class StoreNotice {
    // A save did not reach the disk; the game keeps the data in memory and writes it with the next save
    // that succeeds.
    SaveFailed,
    // Part of the saved game could not be read; the file was kept aside and defaults stand in for it.
    DamagedKept,
};
