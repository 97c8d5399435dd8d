// Anchor of the host bridge library (its parts live in host/bridge/).
