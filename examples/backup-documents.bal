# Back up your Documents folder, with its subfolders, into the default backup
# folder (Options page, "Set Default Backup location").
# %mydocs% is your Documents folder and %backup% the default backup folder;
# the target ending \=== names the copy after the source drive and path, for
# example D:\Backup\C(#)\Users\you\Documents. Temporary files are left out.
%mydocs%\*.* > %backup%\=== /us k=[*.tmp,*.bak]
