# The desktop window front end (Qt 6). Not built yet.
