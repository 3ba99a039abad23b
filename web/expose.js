// Appended to the compiled game: every instance offers the state of its
// SDL, so that the browser tests can put into its queue the events that a
// page cannot make itself (the unload of a closed tab, a burst of
// thousands of events within one turn).
Module['SDL'] = SDL;
