// Placeholder until the learning code lands.
