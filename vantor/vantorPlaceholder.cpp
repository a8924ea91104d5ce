// Placeholder until the vantor code lands.
