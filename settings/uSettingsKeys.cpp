#include "uSettingsKeys.h"

// A window size or position of -1 means "never stored": the window then picks its own.
const std::array<TSettingsKey, SettingsOptionCount> SettingsKeys = {{
    {"read_only", jvBoolean, "false"},
    {"ui.locale", jvString, "\"\""},
    {"auto_start_calculation", jvBoolean, "true"},
    {"folder_recursion", jvBoolean, "false"},
    {"hashes", jvArray, "[\"sha1\"]"},
    {"ui.main_window.height", jvNumber, "-1"},
    {"ui.main_window.width", jvNumber, "-1"},
    {"ui.main_window.maximized", jvBoolean, "false"},
    {"ui.main_window.result_box_height", jvNumber, "-1"},
    {"ui.main_window.x", jvNumber, "-1"},
    {"ui.main_window.y", jvNumber, "-1"},
    {"virustotal_api_key", jvString, "\"\""},
    {"virustotal_use_https", jvBoolean, "true"},
    {"ui.main_window.show_language_menu_item", jvBoolean, "true"},
    {"display_unresolved_file_paths", jvBoolean, "true"},
    {"ui.single_window", jvBoolean, "false"},
    {"ui.track_queue_progress", jvBoolean, "false"},
    {"ui.main_window.auto_select_files", jvBoolean, "true"},
    {"ui.main_window.max_recent_files", jvNumber, "10"},
    // Held in a cache that starts as upper-case hexadecimal, so the document needs none.
    {"digest_output", jvString, ""},
    {"string_hashes", jvArray, "[\"sha1\"]"},
    {"ui.main_window.search_include_digests", jvBoolean, "false"},
    {"ui.main_window.search_regexp_enabled", jvBoolean, "false"},
    {"ui.main_window.hash_menu.height", jvNumber, "-1"},
    {"ui.main_window.hash_menu.width", jvNumber, "-1"},
    {"ui.last_save_checksum_file_format", jvString, "\"qvd\""},
    {"virustotal_confirm_upload", jvBoolean, "true"},
}};
