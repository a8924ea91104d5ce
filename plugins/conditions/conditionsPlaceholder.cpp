// Placeholder until the conditions code lands.
