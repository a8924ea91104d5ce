// Placeholder until the actlets code lands.
