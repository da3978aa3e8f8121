{\left\norm\tabs\lmar,0\rmar,620\title,CAPITAL GAINS TAX\heading}
{\client}

{\property}

#IF U28
Capital gains tax does not apply to a sale of this property in the country of this analysis.
#ELSE
These figures show the capital gains tax if the property is sold at the end of year <U296>.
{\skip,1\tabs\tabr,450}
Sale price	<U304>
Selling costs	<U344>
Cost base	<U314>
Building write-offs claimed	<U324>
Written-down value of the <B00>	<U334>
#IF U35
Tax losses quarantined	<U354>
#ENDIF
#IF U36
NRAS amounts not deductible	<U364>
#ENDIF
{\line}
{\bold}Capital gain	<U374>{\norm}
Taxable part of the gain	<U384>
{\bold}Capital gains tax	<U394>{\norm}
Equity after the sale and the tax	<U404>
{\line\tabs}
#ENDIF
%include disclaimer.inc
