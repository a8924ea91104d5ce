// Placeholder until the timer code lands.
