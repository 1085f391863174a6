#pragma once
// The main window's closing: the quit question and, when the user confirms, saving the program's state.

namespace sonavi {

class Form1;

// The query-unload of the main window: asks "Wollen Sie Sonavi wirklich beenden?". True when the closing
// is cancelled ("Nein", or the question closed without an answer); otherwise the state is saved, the
// audio engine released and every other window closed.
bool Form1_QueryUnload(Form1& form);

// The unload of the main window: ends the program.
void Form1_Unload();

} // namespace sonavi
