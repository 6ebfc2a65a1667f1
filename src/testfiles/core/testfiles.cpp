// Test files, projects and the builder.
